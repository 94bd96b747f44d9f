#pragma once
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

class mapControl;

// Cuts tall scenery (walls, shelves, wall units, posters) down to a low stub where it stands
// between the camera and the player or a cashier near the player, and raises it again once
// nothing is behind it: the cut-away of top-down games, so nothing hides who the player is
// looking for, from whichever side the camera sees them. Every cut object ends at the same
// height, and the packs on a cut shelf come down with its top tier.
class SceneryCutaway : public hw::ComponentOf<SceneryCutaway> {
public:
    // World box of an object at its full height.
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    // Whether `box` hides a character standing at `focus` (its feet) from a camera at `camera`:
    // the sight line to the character's middle or head passes through it.
    static bool Hides(const Box& box, glm::vec3 focus, glm::vec3 camera);

    // The height above the floor a cut object keeps.
    static constexpr float kCutTop = 0.45f;
    // Objects lower than this hide no one.
    static constexpr float kTallEnough = 1.3f;
    // Cashiers this close to the player are kept in view too.
    static constexpr float kCashierReach = 7.0f;

    void late_update() override;

private:
    struct Tall {
        hw::GameObject* object;
        Box box;
        float cut_scale;  // the height scale that brings its top to kCutTop
    };
    // The tall objects by ground cell, so a frame looks only at those near what is kept in view
    // and at those still cut; rebuilt when the scenery changes.
    void IndexScenery(const mapControl& map);
    static bool ByObject(const Tall& a, const Tall& b);
    static bool SameObject(const Tall& a, const Tall& b);
    // Puts the packs on these shelves on their top tier, wherever their shelf's height is.
    static void SeatPacks(const mapControl& map, const std::vector<hw::GameObject*>& shelves);

    std::unordered_map<long long, std::vector<Tall>> tall_by_cell_;
    std::vector<Tall> lowered_;  // objects below their full height
    // The cells of what was in view last frame and the tall objects near them.
    std::vector<long long> near_cells_;
    std::vector<Tall> near_tall_;
    size_t indexed_count_ = 0;
    hw::GameObject* indexed_first_ = nullptr;
    static constexpr int kIndexAfterFrames = 3;
    int unindexed_frames_ = 0;
};
