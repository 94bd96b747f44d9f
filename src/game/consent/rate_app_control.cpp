/*
 * Fills and shows the two steps of the rating window through the widgets held by GUIController,
 * and opens the review page. Both steps share one window, header and body, so each sets the texts
 * again and switches its own controls on and the other step's off. Without a GUIController neither
 * step does anything. Nothing here reads the player's choice or leads from one step to the next.
 */
#include "game/consent/rate_app_control.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/device_kind.h"
#include "engine/platform/open_url.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/translation_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"

namespace {

// The body goes through the table twice, the second time as already translated, then gets
// the happy face.
std::string RatingBody(std::string_view english) {
    // The face is added after both lookups, so the table is asked for the plain sentence, not for
    // one ending in an emoji.
    return TranslationControl::TranslateMainGame(TranslationControl::TranslateMainGame(english)) +
           " " + GameController::GetHappyFaceEmoji();
}

}  // namespace

void RateAppControl::ResetStatics() {
    // A static outlives the component, so it is set back by hand; keep this number equal to the
    // initial value in the header.
    odds_NFS = 0.25f;
}

void RateAppControl::ShowRatingWindowPt1() {
    GUIController* gui = GUIController::Instance;
    if (!gui) return;
    GUIController::SetText(gui->rating_window_header,
                           TranslationControl::TranslateMainGame("Feedback"));
    GUIController::SetText(gui->rating_window_body,
                           RatingBody("How much are you enjoying the game?"));
    // The spinner and the yes/no buttons may still be on from an earlier use of the same window.
    GUIController::SetActive(gui->rating_spinner, false);
    GUIController::SetActive(gui->rating_yes_no, false);
    GUIController::SetActive(gui->rating_window, true);
    GUIController::SetActive(gui->rating_stars, true);
    // No star is picked for the player; the arrow keys reach them, Enter presses nothing below.
    hw::Ui::events().set_focus(nullptr);
}

void RateAppControl::ShowRatingWindowPt2() {
    GUIController* gui = GUIController::Instance;
    if (!gui) return;
    GUIController::SetText(gui->rating_window_header,
                           TranslationControl::TranslateMainGame("Feedback"));
    // Each store has a whole sentence of its own, so each is a separate key for the translation
    // table.
    GUIController::SetText(
        gui->rating_window_body,
        RatingBody(hw::RunsOnIos()
                       ? "Please submit a review for us on the Apple App Store! It helps us a lot"
                       : "Please submit a review for us on Google Play! It helps us a lot"));
    GUIController::SetText(gui->rating_yes_text, TranslationControl::TranslateMainGame("REVIEW"));
    GUIController::SetText(gui->rating_no_Text, TranslationControl::TranslateMainGame("NO THANKS"));
    GUIController::SetActive(gui->rating_spinner, false);
    GUIController::SetActive(gui->rating_stars, false);
    GUIController::SetActive(gui->rating_window, true);
    GUIController::SetActive(gui->rating_yes_no, true);
    // Here, unlike in the first step, the keyboard starts on a button.
    if (gui->rating_review_button) gui->rating_review_button->focus();
}

void RateAppControl::LaunchReviewScreen() {
    // Logged before the setting is read, so this line alone does not show that a page was opened.
    hw::log::info("Launching Android Review Screen");
    // A failed review ends without a message; the game has moved on already.
    if (const std::optional<std::string> page = hw::Settings::Get("review_page_url"))
        hw::OpenUrl(*page);
}
