#include "game/shop/spin_roll.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/platform/random.h"

void SpinRoll::start() {
    axis_ = hw::Random::source().InsideUnitSphere();
    // A draw at the very centre has no direction; spin upright then.
    if (glm::length(axis_) <= 1e-5f) axis_ = {0, 1, 0};
}

void SpinRoll::fixed_update() {
    if (match_rotation) {
        game_object().set_rotation(match_rotation->rotation());
        return;
    }
    game_object().rotate(glm::normalize(axis_), rate);
}
