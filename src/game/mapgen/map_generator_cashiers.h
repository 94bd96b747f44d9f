#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"

// Places three groups of two or three 2 x 2 cashiers in a row, with walkable lanes between
// neighbours and a ring of keep_clear cells around every group.
class MapGeneratorCashiers {
public:
    static void PlaceCashiers(MapGrid& map, LevelRandom& rand);

    // The footprint of a cashier whose main cell is (x, y) turned by rot: the main cell first,
    // then the three cashier_part cells. Any rotation above 3 gives the main cell alone.
    static std::vector<glm::ivec2> GetCashierBoundingSquares(int x, int y, int rot);

    static constexpr glm::ivec2 directions[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
};
