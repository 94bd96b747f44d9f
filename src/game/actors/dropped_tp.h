#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

// A whole pack knocked out of a cart: flies a short arc away from the hitter, lands, slides to
// a stop, and waits on the floor to be collected like a shelf roll.
class dropped_tp : public hw::ComponentOf<dropped_tp> {
public:
    // Half the pack's length, the way it is drawn.
    static constexpr float kDrawnHalf = 0.3f;

    bool hit_ground = false;
    // Horizontal drift per physics step (x and z used).
    glm::vec3 velocity{0.0f};
    // Upward speed per physics step.
    float h_velocity = 0;
    // Seconds during which collectors pass the pack over.
    float cooldown = 0;

    void fixed_update() override;
};
