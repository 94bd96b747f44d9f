/*
 * Chooses the side the players start on from the level number, draws their position along that
 * side, and stamps the start area over whatever the grid held there. The origin and direction it
 * stores in the level context are what TryForceInitialDoorSegment walks from.
 */
#include "game/mapgen/map_generator_players.h"

void MapGeneratorPlayers::PlacePlayers(MapGrid& map, LevelRandom& rand, MapLevelContext& level) {
    // Levels 1, 5, 9 ... face forward; kept non-negative for level numbers below 1.
    int dir = ((level.level_number + 3) % 4 + 4) % 4;
    level.start_direction_t = static_cast<start_direction>(dir);
    int bx0, bx1, bz0, bz1;
    switch (level.start_direction_t) {
        case start_direction::forward:
        case start_direction::down: {
            // The draw gives 2 to 17, so the 13-cell span lies between 1 to 13 and 16 to 28.
            level.players_origin_x = rand.Next(2, 18);
            level.players_origin_z = level.start_direction_t == start_direction::forward ? 2 : 25;
            bx0 = level.players_origin_x - 1;
            bx1 = level.players_origin_x + 11;
            bz0 = level.players_origin_z - 1;
            bz1 = level.players_origin_z + 2;
            break;
        }
        case start_direction::left:
        case start_direction::right:
        default: {
            // Here the axes swap: x is fixed and the 13-cell span runs along z.
            level.players_origin_x = level.start_direction_t == start_direction::left ? 25 : 2;
            level.players_origin_z = rand.Next(2, 18);
            bx0 = level.players_origin_x - 1;
            bx1 = level.players_origin_x + 2;
            bz0 = level.players_origin_z - 1;
            bz1 = level.players_origin_z + 11;
            break;
        }
    }
    for (int x = bx0; x <= bx1; x++)
        for (int z = bz0; z <= bz1; z++)
            if (map.inside(x, z)) map.at(x, z) = position_contents(map_object::start_area, 0);
}
