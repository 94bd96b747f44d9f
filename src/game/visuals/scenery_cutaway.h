#pragma once
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

// Cuts walls down to a low stub where they stand between the camera and the player or a
// cashier near the player, and raises them again once nothing is behind them: the cut-away of
// top-down games, so no wall hides who the player is looking for.
class SceneryCutaway : public hw::ComponentOf<SceneryCutaway> {
public:
    // Whether a wall cell at `wall` hides something standing at `focus` from a camera that
    // looks along `view` (its direction on the ground, x and z, any length).
    static bool Hides(glm::vec3 wall, glm::vec3 focus, glm::vec2 view);

    // The height a cut wall keeps, as a share of its own.
    static constexpr float kCutHeight = 0.12f;
    // Cashiers this close to the player are kept in view too.
    static constexpr float kCashierReach = 7.0f;

    void late_update() override;

private:
    // The walls by ground cell, so a frame looks only at the walls near what is kept in view
    // and at those still cut; rebuilt when the scenery changes.
    void IndexWalls(const std::vector<hw::GameObject*>& scenery);

    std::unordered_map<long long, std::vector<hw::GameObject*>> walls_by_cell_;
    std::vector<hw::GameObject*> lowered_;  // walls below their full height
    // The cells of what was in view last frame and the walls near them.
    std::vector<long long> near_cells_;
    std::vector<hw::GameObject*> near_walls_;
    size_t indexed_count_ = 0;
    hw::GameObject* indexed_first_ = nullptr;
};
