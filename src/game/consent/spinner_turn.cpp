/*
 * Adds up frame time and picks the sprite for the moment reached.
 */
#include "game/consent/spinner_turn.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

std::string SpinnerTurn::FrameSprite(int frame) {
    return "spinner_turns/turn_" + std::to_string(frame);
}

void SpinnerTurn::update() {
    _elapsed += hw::Time::delta_time();
    // At 12 frames a second, 0.75 s gives 9, and 9 % 8 shows frame 1.
    const int frame = static_cast<int>(_elapsed * frames_per_second) % kFrames;
    if (auto* image = game_object().get_component<hw::Image>()) image->sprite = FrameSprite(frame);
}
