#pragma once
#include <vector>

#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"
#include "game/mapgen/room_data.h"

// The checks that decide whether a generated store is playable.
class MapGeneratorDetectErrors {
public:
    // The start cell reaches at least 95 % (rounded up) of the free cells.
    static bool CanTraverseMap(const MapGrid& map, const MapLevelContext& level);
    static bool SufficientShelves(const MapGrid& map);

    static int CountFreeCells(const MapGrid& map);
    // Cells reached from the start cell, the start cell itself counted without a test.
    static int CountReachableCells(const MapGrid& map, int start_x, int start_z);
    static int RequiredReachable(int free_cells);

    static constexpr int min_shelves = 70;
};
