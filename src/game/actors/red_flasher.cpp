#include "game/actors/red_flasher.h"

#include "engine/core/time.h"

void RedFlasher::FlashRed() {
    found_red_flash_renderers = true;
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
    if (isFadingRed) {
        fadeTimer += dt;
        if (fadeTimer >= fadeDuration) isFadingRed = false;
    }
}
