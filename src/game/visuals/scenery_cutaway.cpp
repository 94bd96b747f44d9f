#include "game/visuals/scenery_cutaway.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/dropped_tp.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

// The height eases to where it is going: most of the way in a tenth of a second, the rest
// slowing down, so a wall sinks and rises without a jolt.
constexpr float kEaseRate = 14.0f;  // per second
constexpr float kSnap = 0.004f;
// The sight lines go to a character's middle and to its head; the boxes are widened by about
// half a character, so a shoulder behind a corner counts too.
constexpr float kBodyHeight = 0.6f;
constexpr float kHeadHeight = 1.4f;
constexpr float kWiden = 0.3f;

// Objects are indexed by the whole ground unit of their box's centre; the sight line from the
// high camera is below the tallest object's top within two units of the focus, and no box is
// more than two units wide, so this many cells each way cover every case.
constexpr int kCellReach = 4;

int CellOf(float v) {
    return static_cast<int>(std::floor(v));
}

long long CellKey(int x, int z) {
    return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(z);
}

// Whether the segment from a to b passes through the box (slab by slab).
bool SegmentHitsBox(glm::vec3 a, glm::vec3 b, const SceneryCutaway::Box& box) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; axis++) {
        const float d = b[axis] - a[axis];
        if (std::fabs(d) < 1e-6f) {
            if (a[axis] < box.min[axis] || a[axis] > box.max[axis]) return false;
            continue;
        }
        float t0 = (box.min[axis] - a[axis]) / d, t1 = (box.max[axis] - a[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

void Grow(SceneryCutaway::Box& box, glm::vec3 p) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
}

using LocalBoxes = std::unordered_map<const hw::Mesh*, SceneryCutaway::Box>;

// The world box of everything the object draws; false when it draws nothing. Meshes are shared
// between copies, so their own boxes are measured once.
bool BoxOf(const hw::GameObject& object, LocalBoxes& local_boxes, SceneryCutaway::Box& box,
           bool any = false) {
    if (const auto* r = object.get_component<hw::MeshRenderer>();
        r && r->mesh && !r->mesh->data().positions.empty()) {
        auto [it, fresh] = local_boxes.try_emplace(r->mesh.get());
        if (fresh) {
            const std::vector<glm::vec3>& points = r->mesh->data().positions;
            it->second = {points.front(), points.front()};
            for (const glm::vec3& p : points) Grow(it->second, p);
        }
        const SceneryCutaway::Box& local = it->second;
        const glm::mat4& m = object.world_matrix();
        // The box round the turned box: its centre moved, its half size through the turn and
        // scale taken positive: the box round its eight corners, for far fewer sums.
        const glm::vec3 centre(m * glm::vec4((local.min + local.max) * 0.5f, 1.0f));
        const glm::vec3 half = (local.max - local.min) * 0.5f;
        const glm::vec3 reach = glm::abs(glm::vec3(m[0])) * half.x +
                                glm::abs(glm::vec3(m[1])) * half.y +
                                glm::abs(glm::vec3(m[2])) * half.z;
        if (!any) box = {centre - reach, centre + reach};
        Grow(box, centre - reach);
        Grow(box, centre + reach);
        any = true;
    }
    for (const auto& child : object.children()) any = BoxOf(*child, local_boxes, box, any);
    return any;
}

}  // namespace

bool SceneryCutaway::Hides(const Box& box, glm::vec3 focus, glm::vec3 camera) {
    const Box wide{box.min - glm::vec3(kWiden, 0.0f, kWiden),
                   box.max + glm::vec3(kWiden, 0.0f, kWiden)};
    // Most boxes lie beside the sight lines on the ground: no segment needs testing then.
    if (wide.max.x < std::min(camera.x, focus.x) || wide.min.x > std::max(camera.x, focus.x) ||
        wide.max.z < std::min(camera.z, focus.z) || wide.min.z > std::max(camera.z, focus.z))
        return false;
    for (const float height : {kBodyHeight, kHeadHeight})
        if (SegmentHitsBox(camera, focus + glm::vec3(0.0f, height, 0.0f), wide)) return true;
    return false;
}

void SceneryCutaway::IndexScenery(const mapControl& map) {
    const std::vector<hw::GameObject*>& scenery = map.instantiated_scenery;
    tall_by_cell_.clear();
    lowered_.clear();
    near_cells_.clear();
    near_tall_.clear();
    indexed_count_ = scenery.size();
    indexed_first_ = scenery.empty() ? nullptr : scenery.front();
    LocalBoxes local_boxes;
    const std::vector<hw::GameObject*>& cashiers = map.cashier_objects;
    for (hw::GameObject* object : scenery) {
        // Cashiers are what the cut-away keeps in view, never what it cuts.
        Box box;
        if (object->destroyed() ||
            std::find(cashiers.begin(), cashiers.end(), object) != cashiers.end() ||
            !BoxOf(*object, local_boxes, box))
            continue;
        // A box measured while cut is stretched back to the object's full height.
        const float base = object->position().y, scale = object->local_scale().y;
        if (scale > 0.0f && scale != 1.0f) box.max.y = base + (box.max.y - base) / scale;
        if (box.max.y < kTallEnough) continue;
        const glm::vec3 centre = (box.min + box.max) * 0.5f;
        const Tall tall{object, box, std::clamp((kCutTop - base) / (box.max.y - base), 0.0f, 1.0f)};
        tall_by_cell_[CellKey(CellOf(centre.x), CellOf(centre.z))].push_back(tall);
        if (scale != 1.0f) lowered_.push_back(tall);
    }
}

bool SceneryCutaway::ByObject(const Tall& a, const Tall& b) {
    return a.object < b.object;
}

bool SceneryCutaway::SameObject(const Tall& a, const Tall& b) {
    return a.object == b.object;
}

void SceneryCutaway::late_update() {
    mapControl* map = mapControl::Instance;
    GameController* gc = GameController::Instance;
    // Nothing is cut in a run that draws nothing: the cuts change only the picture.
    if (!map || !gc || !hw::engine().frames_drawn()) return;
    const std::vector<hw::GameObject*>& scenery = map->instantiated_scenery;
    if (scenery.size() != indexed_count_ ||
        (scenery.empty() ? nullptr : scenery.front()) != indexed_first_) {
        // New scenery stands uncut for its first frames: the frames that build a store and show
        // its first screen have enough to do.
        if (++unindexed_frames_ < kIndexAfterFrames) return;
        IndexScenery(*map);
    }
    unindexed_frames_ = 0;
    std::vector<glm::vec3> focus;
    if (gc->player_humanoid && gc->player_humanoid->game_object().active_in_hierarchy() &&
        gc->main_camera_child) {
        const glm::vec3 player = gc->player_humanoid->game_object().position();
        focus.push_back(player);
        for (const glm::vec3& c : map->cashier_positions())
            if (glm::distance(c, player) < kCashierReach) focus.push_back(c);
    }
    const glm::vec3 camera =
        gc->main_camera_child ? gc->main_camera_child->position() : glm::vec3(0.0f);
    // Only objects near something in view can hide it; the rest are at full height or rising.
    // Those objects stay the same while what is in view stays in the same cells.
    std::vector<long long> cells;
    for (const glm::vec3& f : focus) cells.push_back(CellKey(CellOf(f.x), CellOf(f.z)));
    if (cells != near_cells_) {
        near_cells_ = std::move(cells);
        near_tall_.clear();
        for (const glm::vec3& f : focus) {
            const int cx = CellOf(f.x), cz = CellOf(f.z);
            for (int x = cx - kCellReach; x <= cx + kCellReach; ++x)
                for (int z = cz - kCellReach; z <= cz + kCellReach; ++z) {
                    auto it = tall_by_cell_.find(CellKey(x, z));
                    if (it == tall_by_cell_.end()) continue;
                    near_tall_.insert(near_tall_.end(), it->second.begin(), it->second.end());
                }
        }
        std::sort(near_tall_.begin(), near_tall_.end(), ByObject);
        near_tall_.erase(std::unique(near_tall_.begin(), near_tall_.end(), SameObject),
                         near_tall_.end());
    }
    // An object near two things in view, or near one and still cut, is looked at once.
    std::sort(lowered_.begin(), lowered_.end(), ByObject);
    std::vector<Tall> candidates;
    candidates.reserve(lowered_.size() + near_tall_.size());
    std::set_union(near_tall_.begin(), near_tall_.end(), lowered_.begin(), lowered_.end(),
                   std::back_inserter(candidates), ByObject);
    lowered_.clear();
    const float ease = 1.0f - std::exp(-static_cast<float>(hw::Time::delta_time()) * kEaseRate);
    std::vector<hw::GameObject*> moved;
    for (const Tall& tall : candidates) {
        hw::GameObject* object = tall.object;
        if (object->destroyed()) continue;
        const bool hides = std::any_of(focus.begin(), focus.end(),
                                       [&](glm::vec3 f) { return Hides(tall.box, f, camera); });
        glm::vec3 s = object->local_scale();
        const float wanted = hides ? tall.cut_scale : 1.0f;
        if (s.y != wanted) {
            s.y += (wanted - s.y) * ease;
            if (std::fabs(wanted - s.y) < kSnap) s.y = wanted;
            object->set_local_scale(s);
            moved.push_back(object);
        }
        if (s.y != 1.0f) lowered_.push_back(tall);
    }
    if (!moved.empty()) SeatPacks(*map, moved);
}

void SceneryCutaway::SeatPacks(const mapControl& map, const std::vector<hw::GameObject*>& shelves) {
    for (hw::GameObject* shelf : shelves) {
        const hw::GameObject* spot = shelf->find("roll spot");
        if (!spot) continue;
        const glm::vec3 at = shelf->position();
        for (hw::GameObject* pack : map.toilet_papers_remaining) {
            // Packs on other shelves are passed over first, by position alone; a pack knocked
            // out of a cart lies on the floor, wherever it came to rest.
            const glm::vec3 p = pack->position();
            if (std::fabs(p.x - at.x) > 0.01f || std::fabs(p.z - at.z) > 0.01f ||
                pack->get_component<dropped_tp>())
                continue;
            if (hw::GameObject* model = pack->find("Model")) {
                glm::vec3 local = model->local_position();
                local.y = spot->position().y - p.y;
                model->set_local_position(local);
            }
        }
    }
}
