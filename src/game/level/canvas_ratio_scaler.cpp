/*
 * Recomputes the canvas's scale override on enabling and on each update, so it follows a resized
 * window, and clears it on disabling.
 */
#include "game/level/canvas_ratio_scaler.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

// A straight line through the two reference shapes, which must differ. With scales 1 (tablet) and
// 0.8 (phone), an aspect of 1.8 gives 0.9.
float AspectRatioCanvasScaler::ScaleFor(float aspect) const {
    return scaleIpad + (scaleIphone - scaleIpad) * (aspect - referenceAspectIpad) /
                           (referenceAspectIphone - referenceAspectIpad);
}

void AspectRatioCanvasScaler::on_enable() {
    Apply();
}

void AspectRatioCanvasScaler::update() {
    Apply();
}

void AspectRatioCanvasScaler::on_disable() {
    if (auto* canvas = game_object().get_component<hw::Canvas>())
        canvas->scale_factor_override.reset();
}

void AspectRatioCanvasScaler::Apply() {
    auto* canvas = game_object().get_component<hw::Canvas>();
    if (!canvas) return;
    const glm::vec2 pixels = canvas->pixel_size();
    if (pixels.x <= 0.0f || pixels.y <= 0.0f || canvas->reference_resolution.y <= 0.0f) return;
    canvas->scale_factor_override =
        pixels.y / canvas->reference_resolution.y * ScaleFor(pixels.x / pixels.y);
}
