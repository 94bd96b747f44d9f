/*
 * Builds a full-stretch dark curtain on a canvas of its own, switches it off, and hands its
 * CanvasGroup to a new TransitionsControl, which the caller gets back.
 */
#include "game/scenes/transition_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/transitions_control.h"

TransitionsControl* BuildTransitionOverlay(hw::Scene& scene) {
    hw::GameObject* canvas = hw::create_canvas(scene, "TransitionCanvas", 200);
    hw::RectTransform* curtain = hw::add_ui_child(*canvas, "transition_overlay");
    curtain->stretch_to_parent();
    auto* image = curtain->game_object().add_component<hw::Image>();
    image->color = {0.08f, 0.06f, 0.12f, 1.0f};
    // While the curtain is up nothing underneath takes a press.
    image->raycast_target = true;
    auto* group = curtain->game_object().add_component<hw::CanvasGroup>();
    // The control created below sits on an object of its own, so switching the curtain off does
    // not switch off the control with it.
    curtain->game_object().set_active(false);
    auto* control = scene.create("TransitionsControl")->add_component<TransitionsControl>();
    control->transition_overlay_alpha = group;
    return control;
}
