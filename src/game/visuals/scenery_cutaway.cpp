#include "game/visuals/scenery_cutaway.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

constexpr float kCutRate = 6.0f;  // share of the height per second
// How far in front of what it hides (toward the camera) a wall still covers it, and how far to
// the side.
constexpr float kReachToward = 2.6f;
constexpr float kReachBehind = 0.6f;
constexpr float kReachAside = 1.6f;

// Walls are indexed by whole ground units; a wall can hide a focus only within
// hypot(kReachToward, kReachAside) of it, so this many cells each way cover every case.
constexpr int kCellReach = 4;

int CellOf(float v) {
    return static_cast<int>(std::floor(v));
}

long long CellKey(int x, int z) {
    return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(z);
}

}  // namespace

bool SceneryCutaway::Hides(glm::vec3 wall, glm::vec3 focus, glm::vec2 view) {
    const float len = glm::length(view);
    if (len < 1e-5f) return false;
    const glm::vec2 along = view / len;
    const glm::vec2 d(focus.x - wall.x, focus.z - wall.z);
    const float toward = glm::dot(d, along);  // > 0: the wall is nearer the camera
    const float aside = std::fabs(d.x * along.y - d.y * along.x);
    return toward > -kReachBehind && toward < kReachToward && aside < kReachAside;
}

void SceneryCutaway::IndexWalls(const std::vector<hw::GameObject*>& scenery) {
    walls_by_cell_.clear();
    lowered_.clear();
    near_cells_.clear();
    near_walls_.clear();
    indexed_count_ = scenery.size();
    indexed_first_ = scenery.empty() ? nullptr : scenery.front();
    // The scenery's walls keep their model's name.
    for (hw::GameObject* wall : scenery) {
        if (wall->destroyed() || (wall->name() != "wall" && wall->name() != "wall_unit")) continue;
        const glm::vec3 p = wall->position();
        walls_by_cell_[CellKey(CellOf(p.x), CellOf(p.z))].push_back(wall);
        if (wall->local_scale().y != 1.0f) lowered_.push_back(wall);
    }
}

void SceneryCutaway::late_update() {
    mapControl* map = mapControl::Instance;
    GameController* gc = GameController::Instance;
    if (!map || !gc) return;
    const std::vector<hw::GameObject*>& scenery = map->instantiated_scenery;
    if (scenery.size() != indexed_count_ ||
        (scenery.empty() ? nullptr : scenery.front()) != indexed_first_)
        IndexWalls(scenery);
    std::vector<glm::vec3> focus;
    if (gc->player_humanoid && gc->player_humanoid->game_object().active_in_hierarchy()) {
        const glm::vec3 player = gc->player_humanoid->game_object().position();
        focus.push_back(player);
        for (const glm::vec3& c : map->cashier_positions())
            if (glm::distance(c, player) < kCashierReach) focus.push_back(c);
    }
    glm::vec2 view(0.0f, 1.0f);
    if (gc->main_camera_child) {
        const glm::vec3 f = gc->main_camera_child->forward();
        view = {f.x, f.z};
    }
    // Only walls near something in view can hide it; the rest are at full height or rising.
    // Those walls stay the same while what is in view stays in the same cells.
    std::vector<long long> cells;
    for (const glm::vec3& f : focus) cells.push_back(CellKey(CellOf(f.x), CellOf(f.z)));
    if (cells != near_cells_) {
        near_cells_ = std::move(cells);
        near_walls_.clear();
        for (const glm::vec3& f : focus) {
            const int cx = CellOf(f.x), cz = CellOf(f.z);
            for (int x = cx - kCellReach; x <= cx + kCellReach; ++x)
                for (int z = cz - kCellReach; z <= cz + kCellReach; ++z) {
                    auto it = walls_by_cell_.find(CellKey(x, z));
                    if (it == walls_by_cell_.end()) continue;
                    near_walls_.insert(near_walls_.end(), it->second.begin(), it->second.end());
                }
        }
    }
    std::vector<hw::GameObject*> candidates = lowered_;
    candidates.insert(candidates.end(), near_walls_.begin(), near_walls_.end());
    // A wall near two things in view is looked at once.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    lowered_.clear();
    const float step = static_cast<float>(hw::Time::delta_time()) * kCutRate;
    for (hw::GameObject* wall : candidates) {
        if (wall->destroyed()) continue;
        const glm::vec3 p = wall->position();
        const bool hides =
            std::any_of(focus.begin(), focus.end(), [&](glm::vec3 f) { return Hides(p, f, view); });
        glm::vec3 s = wall->local_scale();
        const float wanted = hides ? kCutHeight : 1.0f;
        if (s.y != wanted) {
            s.y = s.y < wanted ? std::min(wanted, s.y + step) : std::max(wanted, s.y - step);
            wall->set_local_scale(s);
        }
        if (s.y != 1.0f) lowered_.push_back(wall);
    }
}
