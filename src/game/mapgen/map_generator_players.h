#pragma once
#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"

// Picks the start direction from the level number, the start cell beside one side of the
// store, and reserves the 13 x 4 start block (start_area) that later generators keep free.
class MapGeneratorPlayers {
public:
    // One draw on rand.
    static void PlacePlayers(MapGrid& map, LevelRandom& rand, MapLevelContext& level);
};
