/*
 * Chooses cells for a boss or its minions and scales boss numbers by difficulty. Both pickers scan
 * the grid with x outside and z inside, gather candidate cells into a list, then index that list
 * with draws from the LevelRandom passed in. The same grid and the same random state therefore
 * give the same cells, so changing the scan order or the number of draws changes where things
 * land. Nothing is kept between calls.
 */
#include "game/boss/boss_placement.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "game/level/level_random.h"

namespace {
// Ceiling for a minion count before scaling: 900, which the largest factor, 1.45, turns into about
// 1305.
constexpr int StoreMapCells = 30 * 30;
}  // namespace

bool BossPlacement::IsOpen(int32_t obj_index) {
    return obj_index == map_object::empty || obj_index == map_object::keep_clear ||
           obj_index == map_object::doorway || obj_index == map_object::display_area_1 ||
           obj_index == map_object::display_area_2;
}

std::optional<glm::ivec2> BossPlacement::PickBigBossCell(const MapGrid& map, glm::vec3 spawn,
                                                         float min_distance, LevelRandom& rand) {
    std::vector<glm::ivec2> open;
    for (int x = 0; x < map.width(); x++)
        for (int z = 0; z < map.height(); z++)
            if (IsOpen(map.at(x, z).obj_index)) open.push_back({x, z});
    if (open.empty()) {
        hw::log::warning("PlaceBoss: no empty tiles at all to place Mega Karen.");
        return std::nullopt;
    }
    // The casts cut toward zero, so a spawn x of 7.9 is measured from cell 7.
    const int sx = static_cast<int>(spawn.x);
    const int sz = static_cast<int>(spawn.z);
    std::vector<glm::ivec2> far;
    for (glm::ivec2 c : open) {
        const float dx = static_cast<float>(c.x - sx);
        const float dz = static_cast<float>(c.y - sz);
        // Squares are compared, which spares the root. With min_distance 10, a cell 6 across and 8
        // along gives 36 + 64 = 100 and still counts as far.
        if (dx * dx + dz * dz >= min_distance * min_distance) far.push_back(c);
    }
    // The pool narrows from open to far to clear, and a narrower list is taken only when it has a
    // cell. Since open is not empty here, the draw below has at least one cell to choose from.
    const std::vector<glm::ivec2>* pool = &open;
    std::vector<glm::ivec2> clear;
    if (!far.empty()) {
        for (glm::ivec2 c : far) {
            bool all_open = true;
            for (int dx = -1; dx <= 1 && all_open; dx++)
                for (int dz = -1; dz <= 1 && all_open; dz++) {
                    if (dx == 0 && dz == 0) continue;
                    const int nx = c.x + dx, nz = c.y + dz;
                    // The inside test must come first, as it guards the grid read. It also means
                    // that a cell on the map's edge never counts as clear, because some of its
                    // neighbours lie outside.
                    all_open = map.inside(nx, nz) && IsOpen(map.at(nx, nz).obj_index);
                }
            if (all_open) clear.push_back(c);
        }
        pool = clear.empty() ? &far : &clear;
    }
    return (*pool)[static_cast<size_t>(rand.Next(static_cast<int32_t>(pool->size())))];
}

std::vector<glm::ivec2> BossPlacement::PickMinionCells(const MapGrid& map, int n,
                                                       LevelRandom& rand) {
    std::vector<glm::ivec2> cells;
    for (int x = 0; x < map.width(); x++)
        for (int z = 0; z < map.height(); z++) {
            const int32_t index = map.at(x, z).obj_index;
            // This test leans on the numeric order of the map_object constants: renumbering
            // keep_clear or start_area changes which cells minions may use.
            if (index == map_object::empty ||
                (index >= map_object::keep_clear && index < map_object::start_area))
                cells.push_back({x, z});
        }
    if (cells.empty()) {
        hw::log::warning("PlaceManyMinions: no empty tiles to place minions.");
        return {};
    }
    int32_t k = static_cast<int32_t>(cells.size());
    while (k > 1) {
        // The draw comes before k drops, so cell k may swap with itself and stay put. Four cells
        // take the draws Next(4), Next(3) and Next(2).
        const int32_t j = rand.Next(k);
        k--;
        std::swap(cells[static_cast<size_t>(k)], cells[static_cast<size_t>(j)]);
    }
    std::vector<glm::ivec2> chosen;
    for (glm::ivec2 c : cells) {
        bool spaced = true;
        for (glm::ivec2 t : chosen) {
            const int dx = c.x - t.x, dz = c.y - t.y;
            // Squared distance under 4 refuses side neighbours (1) and diagonal ones (2); two
            // cells straight apart (4) is enough.
            if (dx * dx + dz * dz < 4) {
                spaced = false;
                break;
            }
        }
        if (!spaced) continue;
        chosen.push_back(c);
        // Tested after the push, so an n of zero or less still yields one cell. If the spaced
        // cells run out first, the result is shorter than n.
        if (static_cast<int>(chosen.size()) >= n) break;
    }
    return chosen;
}

// The three levels above normal share one factor: a speed of 5 becomes 4 on easy and 6.25 on any
// of them.
float BossPlacement::ScaledMoveSpeed(difficulty d, float speed) {
    switch (d) {
        case difficulty::easy:
            return speed * 0.8f;
        case difficulty::hard:
        case difficulty::very_hard:
        case difficulty::extremely_hard:
            return speed * 1.25f;
        case difficulty::normal:
            break;
    }
    return speed;
}

float BossPlacement::ScaledGrabRange(difficulty d, float range) {
    switch (d) {
        case difficulty::easy:
            return range * 0.94f;
        case difficulty::hard:
        case difficulty::very_hard:
        case difficulty::extremely_hard:
            return range * 1.1f;
        case difficulty::normal:
            break;
    }
    return range;
}

int BossPlacement::ScaledMinionCount(difficulty d, int count) {
    // More minions than cells cannot be placed; the bound keeps the scaling in range.
    count = std::clamp(count, -1, StoreMapCells);
    // The casts below drop the fraction: 10 minions become 8 on easy (8.5) and 11 on hard (11.5),
    // and a single minion on easy becomes 0.
    const float n = static_cast<float>(count);
    switch (d) {
        case difficulty::easy:
            return static_cast<int>(n * 0.85f);
        case difficulty::hard:
            return static_cast<int>(n * 1.15f);
        case difficulty::very_hard:
            return static_cast<int>(n * 1.3f);
        case difficulty::extremely_hard:
            return static_cast<int>(n * 1.45f);
        case difficulty::normal:
            break;
    }
    return count;
}

// The offset runs along x for forward and down, and along z for left and right. From origin (3,
// 4), forward gives (8, 0, 4) and left gives (3, 0, 9).
glm::vec3 BossPlacement::PlayerSpawn(start_direction dir, int origin_x, int origin_z) {
    const float ox = static_cast<float>(origin_x), oz = static_cast<float>(origin_z);
    switch (dir) {
        case start_direction::forward:
        case start_direction::down:
            return {ox + 5.0f, 0.0f, oz};
        case start_direction::left:
        case start_direction::right:
            return {ox, 0.0f, oz + 5.0f};
    }
    return {0.0f, 0.0f, 0.0f};
}
