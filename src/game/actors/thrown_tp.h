#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

// A single roll in flight: straight along the floor until it meets a character or a wall, then
// back at a quarter of the speed while it falls and vanishes. Decorative rolls (just_visual)
// never hit anybody.
class thrown_tp : public hw::ComponentOf<thrown_tp> {
public:
    static constexpr float hit_reach = 1.0f;
    // The drawn roll's reach from its middle, however it spins.
    static constexpr float kDrawnHalf = 0.375f;

    bool just_visual = false;
    // Horizontal speed per physics step (x and z used).
    glm::vec3 velocity{0.0f};
    // Spin axis of the child "model".
    glm::vec3 rotate_avix{0.0f};
    float h_velocity = 0;
    // Physics steps left after a bounce; 0 before the first.
    int death_clock = 0;
    int collide_player_checker = 0;
    // Never hit by its own roll.
    hw::GameObject* thrower = nullptr;

    void start() override;
    void fixed_update() override;
    // Sends the roll back the way it came at a quarter of its speed and starts its fall.
    void bounce();

private:
    void check_hit();
    void destroy_self();
};
