#pragma once
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "game/actors/humanoid.h"
#include "game/actors/tp_attributes.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace level_test {

// Walks the player over the store grid with the movement keys, as a person at the keyboard
// would: a shortest path of free cells to the nearest cell that satisfies a goal, then a key
// per axis toward each cell centre in turn.
class PlayerDriver {
public:
    PlayerDriver(mapControl& map, humanoid& player) : map_(map), player_(player) {}

    // Plans a path from the player's cell; false when no free cell satisfies the goal.
    bool PlanTo(const std::function<bool(glm::vec3)>& goal) {
        const int n = mapControl::map_w + 2;
        auto index = [&](int x, int z) { return (x + 1) * n + (z + 1); };
        std::vector<int> from(static_cast<size_t>(n * n), -2);
        const glm::vec3 p = player_.game_object().position();
        const int sx = static_cast<int>(std::lround(p.x)), sz = static_cast<int>(std::lround(p.z));
        std::deque<std::array<int, 2>> open{{sx, sz}};
        from[static_cast<size_t>(index(sx, sz))] = -1;
        while (!open.empty()) {
            const auto [x, z] = open.front();
            open.pop_front();
            if (goal(Cell(x, z))) {
                path_.clear();
                for (int at = index(x, z); at >= 0; at = from[static_cast<size_t>(at)])
                    path_.push_front(Cell(at / n - 1, at % n - 1));
                return true;
            }
            for (const auto [dx, dz] : {std::array{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int cx = x + dx, cz = z + dz;
                if (cx < -1 || cz < -1 || cx > mapControl::map_w || cz > mapControl::map_w)
                    continue;
                if (from[static_cast<size_t>(index(cx, cz))] != -2 ||
                    !map_.map_empty_at(Cell(cx, cz)))
                    continue;
                from[static_cast<size_t>(index(cx, cz))] = index(x, z);
                open.push_back({cx, cz});
            }
        }
        return false;
    }

    // Presses and releases the movement keys for this frame; true once the path is walked.
    bool Steer(hw::ScriptedInput& keys) {
        const glm::vec3 p = player_.game_object().position();
        while (!path_.empty() && glm::distance(Flat(p), path_.front()) < kArrived)
            path_.pop_front();
        glm::vec3 d = path_.empty() ? glm::vec3(0.0f) : path_.front() - Flat(p);
        Hold(keys, "D", d.x > kDeadBand);
        Hold(keys, "A", d.x < -kDeadBand);
        Hold(keys, "W", d.z > kDeadBand);
        Hold(keys, "S", d.z < -kDeadBand);
        return path_.empty();
    }

    // The nearest roll pack on a shelf within reach of a cell, or none.
    hw::GameObject* PackNear(glm::vec3 cell, float reach, bool allow_gold = false) const {
        for (hw::GameObject* tp : map_.toilet_papers_remaining) {
            const auto* a = tp->get_component<TpAttributes>();
            if (!allow_gold && a && a->is_gold) continue;
            if (glm::distance(Flat(tp->position()), cell) < reach) return tp;
        }
        return nullptr;
    }

    static glm::vec3 Cell(int x, int z) {
        return {static_cast<float>(x), 0, static_cast<float>(z)};
    }
    static glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

private:
    static constexpr float kArrived = 0.12f;
    static constexpr float kDeadBand = 0.06f;

    void Hold(hw::ScriptedInput& keys, const char* key, bool down) {
        bool& held = held_[static_cast<size_t>(key[0])];
        if (down != held) down ? keys.press(key) : keys.release(key);
        held = down;
    }

    mapControl& map_;
    humanoid& player_;
    std::deque<glm::vec3> path_;
    std::array<bool, 128> held_{};
};

}  // namespace level_test
