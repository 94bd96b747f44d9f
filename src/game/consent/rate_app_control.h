#pragma once
#include "engine/core/component.h"
#include "engine/core/instance.h"

class GUIController;

// The two rating windows of the level HUD (the five stars, then the store review) and the
// review sheet. The level controller decides when each is shown and handles their buttons.
class RateAppControl : public hw::ComponentOf<RateAppControl>,
                       public hw::HasInstance<RateAppControl> {
public:
    // The chance of offering the review window to a player who did not give five stars.
    static inline float odds_NFS = 0.25f;

    void ShowRatingWindowPt1();
    void ShowRatingWindowPt2();
    // The store's in-app review sheet; on a computer its stand-in opens the game's review page
    // (the "review_page_url" setting) in the browser.
    void LaunchReviewScreen();

    static void ResetStatics();
};
