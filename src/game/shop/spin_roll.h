#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace hw {
class GameObject;
}

// Spins its object: a random axis picked at start, `rate` degrees every physics step; with
// `match_rotation` it copies that object's rotation instead.
class SpinRoll : public hw::ComponentOf<SpinRoll> {
public:
    float rate = 8;
    hw::GameObject* match_rotation = nullptr;

    void start() override;
    void fixed_update() override;

private:
    glm::vec3 axis_{0, 1, 0};
};
