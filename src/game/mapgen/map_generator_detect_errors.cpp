#include "game/mapgen/map_generator_detect_errors.h"

#include <cmath>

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
    std::vector<glm::ivec2> queue;
    auto offer = [&](int x, int z) {
        if (map.inside(x, z) && !visited.at(x, z) && IsFreeIndex(map.at(x, z).obj_index)) {
            visited.at(x, z) = 1;
            queue.push_back({x, z});
        }
    };
    auto offerNeighbours = [&](int x, int z) {
        offer(x + 1, z);
        offer(x - 1, z);
        offer(x, z + 1);
        offer(x, z - 1);
    };
    if (map.inside(start_x, start_z)) visited.at(start_x, start_z) = 1;
    offerNeighbours(start_x, start_z);
    for (size_t head = 0; head < queue.size(); head++) {
        count++;
        offerNeighbours(queue[head].x, queue[head].y);
    }
    return count;
}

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
