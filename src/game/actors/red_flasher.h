#pragma once
#include <vector>

#include "engine/core/component.h"

namespace hw {
class MeshRenderer;
}

// The brief red tint of a character that is hit: "_HitRed" at 1 for holdDuration, then faded
// out over fadeDuration. It tints the figure's detail-map renderers, not the cart and its packs.
class RedFlasher : public hw::ComponentOf<RedFlasher> {
public:
    static constexpr float holdDuration = 0.1f;
    static constexpr float fadeDuration = 0.2f;

    // Gathered at every change of tint: the dressed parts arrive after start, packs come and go.
    std::vector<hw::MeshRenderer*> flashRedRenderers;
    bool isHoldingRed = false;
    bool isFadingRed = false;
    float holdTimer = 0;
    float fadeTimer = 0;

    void FlashRed();
    void fixed_update() override;

private:
    void SetHitRed(float amount);
};
