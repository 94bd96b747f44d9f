#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class CanvasGroup;
}

// The fade curtain of a scene: every scene change fades the curtain in, loads the next scene,
// and the arriving scene fades it out again.
class TransitionsControl : public hw::ComponentOf<TransitionsControl>,
                           public hw::HasInstance<TransitionsControl> {
public:
    static constexpr float standard_transition_length = 0.333f;
    // Set by the level end on the way to the shop.
    static inline bool just_completed_level = false;
    // An advert request armed for a later scene arrival.
    static inline bool show_ad_on_transition_complete = false;

    // The full-screen curtain; hidden while no fade runs.
    hw::CanvasGroup* transition_overlay_alpha = nullptr;

    void start() override;

    // -1 as length is the standard length.
    void TransitionToScene(const std::string& scene_name, float transition_length);
    // The arrival fade, run once when the scene has loaded.
    void ProcessTransition();
    // Opacity from start to end over the duration; calls back once at the end value.
    void Fade(float startAlpha, float endAlpha, float duration, std::function<void()> onComplete);
    bool fading() const { return static_cast<bool>(fade); }

    // Through the current scene's curtain, or straight away where a scene has none.
    static void Go(const std::string& scene_name, float transition_length);

    static void ResetStatics() {
        just_completed_level = false;
        show_ad_on_transition_complete = false;
    }

private:
    hw::Routine FadeRoutine(float startAlpha, float endAlpha, float duration,
                            std::function<void()> onComplete);
    void ShowOverlay(float alpha);

    hw::RoutineHandle fade;
    bool leaving_ = false;
};
