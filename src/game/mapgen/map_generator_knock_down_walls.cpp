/*
 * Groups empty cells into cavities, finds pairs of cavities that border the same wall blocks, and
 * clears the shared blocks of randomly chosen pairs. The three steps run in that order on one
 * snapshot: the pair list is not rebuilt as walls fall. The grid's width serves as the size on
 * both axes.
 */
#include "game/mapgen/map_generator_knock_down_walls.h"

#include <algorithm>

void MapGeneratorKnockDownWalls::KnockDownCommonWallBlocks(MapGrid& map, LevelRandom& rand) {
    KnockDownWalls(
        map, FindCavitiesThatShareWalls(FindCavitiesAndWalls(map, map.width()), map.width()), rand);
}

std::vector<MapGeneratorKnockDownWalls::CavityInfo>
MapGeneratorKnockDownWalls::FindCavitiesAndWalls(const MapGrid& map, int mapSize) {
    std::vector<CavityInfo> cavities;
    // Larger grids than the store are never cut into cavities.
    if (mapSize * mapSize > max_cells || !map.inside(mapSize - 1, mapSize - 1)) return cavities;
    Grid2D<uint8_t> visited(mapSize, mapSize, 0);
    std::vector<glm::ivec2> queue;
    for (int z = 0; z < mapSize; z++) {
        for (int x = 0; x < mapSize; x++) {
            // Only empty cells form cavities; anything else except a wall merely stops the fill
            // and is not recorded.
            if (map.at(x, z).obj_index != map_object::empty || visited.at(x, z)) continue;
            CavityInfo cavity;
            visited.at(x, z) = 1;
            queue.assign(1, {x, z});
            for (size_t head = 0; head < queue.size(); head++) {
                glm::ivec2 c = queue[head];
                cavity.cavityCells.set(c.x * mapSize + c.y);
                const glm::ivec2 next[4] = {
                    {c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
                for (glm::ivec2 n : next) {
                    if (n.x < 0 || n.y < 0 || n.x >= mapSize || n.y >= mapSize) continue;
                    int32_t index = map.at(n.x, n.y).obj_index;
                    if (index == map_object::wall) {
                        // The wall block is noted but not queued, so the fill stays in its cavity.
                        // One block can be noted by several cavities, which is what the pairing
                        // step looks for.
                        cavity.wallBlocks.set(n.x * mapSize + n.y);
                    } else if (index == map_object::empty && !visited.at(n.x, n.y)) {
                        visited.at(n.x, n.y) = 1;
                        queue.push_back(n);
                    }
                }
            }
            cavities.push_back(std::move(cavity));
        }
    }
    return cavities;
}

std::vector<MapGeneratorKnockDownWalls::SharedWallsBetweenCavities>
MapGeneratorKnockDownWalls::FindCavitiesThatShareWalls(const std::vector<CavityInfo>& cavities,
                                                       int mapSize) {
    std::vector<SharedWallsBetweenCavities> pairs;
    for (size_t i = 0; i < cavities.size(); i++) {
        // Starting at i + 1 yields each pair once and never pairs a cavity with itself.
        for (size_t j = i + 1; j < cavities.size(); j++) {
            CellSet common = cavities[i].wallBlocks & cavities[j].wallBlocks;
            if (common.none()) continue;
            SharedWallsBetweenCavities pair;
            pair.cavityIndexA = static_cast<int>(i);
            pair.cavityIndexB = static_cast<int>(j);
            // Undoes the x * mapSize + z packing: with a size of 30, cell (4, 7) is stored as 127,
            // and 127 / 30 = 4, 127 % 30 = 7.
            for (int c = 0; c < mapSize * mapSize; c++)
                if (common.test(c)) pair.sharedWalls.push_back({c / mapSize, c % mapSize});
            pairs.push_back(std::move(pair));
        }
    }
    return pairs;
}

void MapGeneratorKnockDownWalls::KnockDownWalls(MapGrid& map,
                                                std::vector<SharedWallsBetweenCavities> pairs,
                                                LevelRandom& rand) {
    for (int n = 0; n < max_knock_downs; n++) {
        // A pair without walls would otherwise use up one of the four turns.
        std::erase_if(pairs,
                      [](const SharedWallsBetweenCavities& p) { return p.sharedWalls.empty(); });
        if (pairs.empty()) return;
        int k = rand.Next(0, static_cast<int32_t>(pairs.size()));
        if (pairs[k].sharedWalls.size() == 1) {
            // A single shared block would only punch a hole; such a pair does not count.
            n--;
        } else {
            for (glm::ivec2 c : pairs[k].sharedWalls)
                if (map.inside(c.x, c.y)) map.at(c.x, c.y).obj_index = map_object::empty;
        }
        // Each turn removes its pair, so the loop ends even when single-block pairs hand their
        // turn back.
        pairs.erase(pairs.begin() + k);
    }
}
