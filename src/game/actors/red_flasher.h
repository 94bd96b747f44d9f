#pragma once
#include "engine/core/component.h"

// The brief red tint of a character that is hit: held for holdDuration, then faded out over
// fadeDuration. The tint goes onto the character's detail-map renderers once they are drawn;
// until then only the timing runs.
class RedFlasher : public hw::ComponentOf<RedFlasher> {
public:
    static constexpr float holdDuration = 0.1f;
    static constexpr float fadeDuration = 0.2f;

    bool found_red_flash_renderers = false;
    bool isHoldingRed = false;
    bool isFadingRed = false;
    float holdTimer = 0;
    float fadeTimer = 0;

    void FlashRed();
    void fixed_update() override;
};
