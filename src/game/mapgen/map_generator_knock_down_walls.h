#pragma once
#include <bitset>
#include <glm/vec2.hpp>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"

// Merges neighbouring rooms by removing up to four whole shared walls.
class MapGeneratorKnockDownWalls {
public:
    // Cell sets hold x * mapSize + z; the store grid is at most this many cells.
    static constexpr int max_cells = 30 * 30;
    using CellSet = std::bitset<max_cells>;

    struct CavityInfo {
        CellSet cavityCells;
        CellSet wallBlocks;
    };
    struct SharedWallsBetweenCavities {
        int cavityIndexA = 0;
        int cavityIndexB = 0;
        std::vector<glm::ivec2> sharedWalls;
    };

    static void KnockDownCommonWallBlocks(MapGrid& map, LevelRandom& rand);
    static std::vector<CavityInfo> FindCavitiesAndWalls(const MapGrid& map, int mapSize);
    static std::vector<SharedWallsBetweenCavities> FindCavitiesThatShareWalls(
        const std::vector<CavityInfo>& cavities, int mapSize);
    static void KnockDownWalls(MapGrid& map,
                               std::vector<SharedWallsBetweenCavities> sharedWallPairs,
                               LevelRandom& rand);

    static constexpr int max_knock_downs = 4;
};
