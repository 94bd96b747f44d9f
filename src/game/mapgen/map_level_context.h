#pragma once
#include "game/level/difficulty.h"
#include "game/mapgen/start_direction.h"

// The level controller's fields that the store generation reads and writes: the level and its
// difficulty going in, the characters' start row coming out (the level controller copies it).
struct MapLevelContext {
    int level_number = 1;
    difficulty store_difficulty = difficulty::easy;
    // False only for a development start: then no rolls are placed.
    bool launched_from_menu = true;
    int players_origin_x = 0;
    int players_origin_z = 0;
    start_direction start_direction_t = start_direction::forward;
};
