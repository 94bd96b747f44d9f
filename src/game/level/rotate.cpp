/*
 * Turns an object by writing an absolute local rotation, built from an accumulated angle in
 * degrees, each physics step.
 */
#include "game/level/rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

void Rotate::fixed_update() {
    const int index = static_cast<int>(rotate_axis);
    if (index >= 0 && index <= 2) {
        glm::vec3 axis_vector(0.0f);
        axis_vector[index] = 1.0f;
        game_object().set_local_rotation(glm::angleAxis(glm::radians(t), axis_vector));
    }
    t += rate;
}
