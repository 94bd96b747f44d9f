/*
 * Judges a grid without changing it: one check compares the cells reached by a flood fill from the
 * players' origin with the number of free cells, the other counts shelves against a minimum.
 */
#include "game/mapgen/map_generator_detect_errors.h"

#include <cmath>

#include "game/mapgen/flood_fill.h"

int MapGeneratorDetectErrors::CountFreeCells(const MapGrid& map) {
    int free = 0;
    for (int x = 0; x < map.width(); x++)
        for (int z = 0; z < map.height(); z++) free += IsFreeIndex(map.at(x, z).obj_index) ? 1 : 0;
    return free;
}

int MapGeneratorDetectErrors::CountReachableCells(const MapGrid& map, int start_x, int start_z) {
    Grid2D<uint8_t> visited(map.width(), map.height(), 0);
    // The start cell may lie outside the grid (a map file's origin); it still counts once.
    int count = 1;
    if (map.inside(start_x, start_z)) visited.at(start_x, start_z) = 1;
    FloodFill::From(map.width(), map.height(), {start_x, start_z}, FloodFill::kXFirst,
                    [&](glm::ivec2 n) {
                        if (visited.at(n.x, n.y) || !IsFreeIndex(map.at(n.x, n.y).obj_index))
                            return false;
                        // Marked when accepted, so the count takes each cell once; a cell that is
                        // not free is never entered.
                        visited.at(n.x, n.y) = 1;
                        count++;
                        return true;
                    });
    return count;
}

// Rounds up, so 90 free cells give 85.5 and require 86. With no free cells the requirement is 0,
// which the start cell's own count of one already meets.
int MapGeneratorDetectErrors::RequiredReachable(int free_cells) {
    return static_cast<int>(std::ceil(0.95f * static_cast<float>(free_cells)));
}

bool MapGeneratorDetectErrors::CanTraverseMap(const MapGrid& map, const MapLevelContext& level) {
    return CountReachableCells(map, level.players_origin_x, level.players_origin_z) >=
           RequiredReachable(CountFreeCells(map));
}

bool MapGeneratorDetectErrors::SufficientShelves(const MapGrid& map) {
    int shelves = 0;
    for (int x = 0; x < map.width(); x++)
        for (int z = 0; z < map.height(); z++)
            shelves += IsShelfIndex(map.at(x, z).obj_index) ? 1 : 0;
    return shelves >= min_shelves;
}
