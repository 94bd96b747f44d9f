/*
 * Fades an overlay over the screen around scene changes. Leaving takes its alpha from 0 to 1 and
 * loads the next scene when the fade completes; start() in the arriving scene takes it from 1 back
 * to 0 and hides it. One fade runs at a time, its handle kept in fade, and a new one stops the
 * old.
 */
#include "game/frontend/transitions_control.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

void TransitionsControl::start() {
    // A change asked for before the first frame keeps its fade.
    if (Instance == this && !leaving_) ProcessTransition();
}

void TransitionsControl::TransitionToScene(const std::string& scene_name, float transition_length) {
    leaving_ = true;
    ShowOverlay(0.0f);
    const float length =
        transition_length == -1.0f ? standard_transition_length : transition_length;
    hw::log::info("Fading to \"" + scene_name + "\"");
    Fade(0.0f, 1.0f, length, [scene_name] { hw::engine().load_scene(scene_name); });
}

void TransitionsControl::ProcessTransition() {
    if (just_completed_level) {
        just_completed_level = false;
        show_ad_on_transition_complete = true;
    } else if (show_ad_on_transition_complete) {
        // The advert hook: this build shows no adverts.
        show_ad_on_transition_complete = false;
    }
    ShowOverlay(1.0f);
    Fade(1.0f, 0.0f, standard_transition_length, [this] {
        if (transition_overlay_alpha) transition_overlay_alpha->game_object().set_active(false);
    });
}

void TransitionsControl::Fade(float startAlpha, float endAlpha, float duration,
                              std::function<void()> onComplete) {
    // The stopped routine never reaches its onComplete, so of two scene changes asked for in a row
    // only the second loads. Emptying the handle keeps fading() from reporting a stopped fade.
    if (fade) stop_routine(std::exchange(fade, {}));
    fade = start_routine(FadeRoutine(startAlpha, endAlpha, duration, std::move(onComplete)));
}

void TransitionsControl::Go(const std::string& scene_name, float transition_length) {
    if (TransitionsControl* t = Instance) {
        t->TransitionToScene(scene_name, transition_length);
        return;
    }
    hw::engine().load_scene(scene_name);
}

hw::Routine TransitionsControl::FadeRoutine(float startAlpha, float endAlpha, float duration,
                                            std::function<void()> onComplete) {
    double elapsed = 0;
    if (transition_overlay_alpha) transition_overlay_alpha->alpha = startAlpha;
    while (elapsed < duration) {
        elapsed += hw::Time::delta_time();
        // The clamp absorbs a long last frame: with a duration of 0.333 and frames of 0.25, the
        // second step has 0.5 elapsed and t is 1, not 1.5.
        const float t = std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
        if (transition_overlay_alpha)
            transition_overlay_alpha->alpha = startAlpha + (endAlpha - startAlpha) * t;
        co_await hw::next_frame();
    }
    if (transition_overlay_alpha) transition_overlay_alpha->alpha = endAlpha;
    // Cleared before the callback, so a callback that starts another fade does not stop the
    // routine it is running in.
    fade = {};
    if (onComplete) onComplete();
}

void TransitionsControl::ShowOverlay(float alpha) {
    if (fade) stop_routine(std::exchange(fade, {}));
    if (!transition_overlay_alpha) return;
    transition_overlay_alpha->alpha = alpha;
    transition_overlay_alpha->game_object().set_active(true);
}
