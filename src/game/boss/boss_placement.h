#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "game/level/difficulty.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/start_direction.h"

class LevelRandom;

// Where a boss level puts its big boss or its minions, and how the store's difficulty scales
// them. The grid is only read; the level random source gives the only draws.
class BossPlacement {
public:
    // Floor a big boss may stand on: empty, keep-clear, doorway and the two display areas (no
    // posters, not the start area).
    static bool IsOpen(int32_t obj_index);

    // The big boss's cell: far (at least min_distance from the spawn point, cut to whole
    // cells) and with eight open neighbours if any such cell exists, else far, else anywhere
    // open. One draw. Nothing (logged) when no cell is open.
    static std::optional<glm::ivec2> PickBigBossCell(const MapGrid& map, glm::vec3 spawn,
                                                     float min_distance, LevelRandom& rand);

    // Up to n minion cells at least 2 apart (at least one), from the free non-start cells
    // shuffled by backward Fisher-Yates (count - 1 draws). Empty (logged) when no cell is free.
    static std::vector<glm::ivec2> PickMinionCells(const MapGrid& map, int n, LevelRandom& rand);

    static float ScaledMoveSpeed(difficulty d, float speed);
    static float ScaledGrabRange(difficulty d, float range);
    static int ScaledMinionCount(difficulty d, int count);

    // A few cells along the start row from the players' origin: where the big boss looks.
    static glm::vec3 PlayerSpawn(start_direction dir, int origin_x, int origin_z);
};
