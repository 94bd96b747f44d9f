/*
 * Runs the hit tint as a two-stage timer advanced by the physics steps. FlashRed sets the full
 * tint and arms the hold; fixed_update counts the hold down and then ramps the tint to 0. Both go
 * through SetHitRed, which gathers the matching renderers afresh and writes the amount into their
 * materials.
 */
#include "game/actors/red_flasher.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"

namespace {

bool FlashesRed(const hw::MeshRenderer& r) {
    return std::any_of(r.materials.begin(), r.materials.end(), [](const hw::Material& m) {
        return m.shader_name() == hw::shaders::kColorDetailMap ||
               m.shader_name() == hw::shaders::kColorDetailMapGold;
    });
}

// Returning at an object named "cart" leaves out its whole subtree, because the recursion never
// reaches what hangs below it.
void Collect(hw::GameObject& o, std::vector<hw::MeshRenderer*>& out) {
    if (o.name() == "cart") return;
    for (hw::MeshRenderer* r : o.get_components<hw::MeshRenderer>())
        if (FlashesRed(*r)) out.push_back(r);
    for (const auto& child : o.children()) Collect(*child, out);
}

}  // namespace

void RedFlasher::FlashRed() {
    SetHitRed(1);
    isHoldingRed = true;
    isFadingRed = false;
    holdTimer = holdDuration;
    fadeTimer = 0;
}

void RedFlasher::fixed_update() {
    const float dt = static_cast<float>(hw::Time::delta_time());
    if (isHoldingRed) {
        holdTimer -= dt;
        if (holdTimer <= 0) {
            isHoldingRed = false;
            isFadingRed = true;
        }
    }
    // Not an else branch: the step that ends the hold also begins the fade. With a step of 0.02 s
    // the first faded value is 1 - 0.02 / 0.2 = 0.9.
    if (isFadingRed) {
        fadeTimer += dt;
        SetHitRed(1 - std::clamp(fadeTimer / fadeDuration, 0.0f, 1.0f));
        if (fadeTimer >= fadeDuration) {
            isFadingRed = false;
            SetHitRed(0);
        }
    }
}

void RedFlasher::SetHitRed(float amount) {
    // Only the picture shows the tint; a run that draws nothing spares the walk over the figure.
    if (!hw::engine().frames_drawn()) return;
    flashRedRenderers.clear();
    Collect(game_object(), flashRedRenderers);
    for (hw::MeshRenderer* r : flashRedRenderers)
        for (hw::Material& m : r->materials) m.set_float("_HitRed", amount);
}
