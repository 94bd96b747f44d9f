#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/difficulty.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/start_direction.h"
#include "game/mapgen/store_map.h"
#include "game/visuals/color_scheme_holder.h"

// Everything a store dump records besides the grid.
struct StoreDump {
    int level = 1;
    difficulty store_difficulty = difficulty::easy;
    int players_origin_x = 0;
    int players_origin_z = 0;
    start_direction start_direction_t = start_direction::forward;
    int tries = 0;  // generation attempts; 0 for a map file
    ColorSchemeHolder colours;
    int collect_required = 0;
    std::vector<RollSpot> rolls;      // in placement order
    std::vector<glm::ivec2> bosses;   // big-boss cells
    std::vector<glm::ivec2> minions;  // minion cells
};

// Writes a store as a map file whose comment header describes the level; LoadMap reads the
// file back to the same grid and start cell.
class StoreDumpWriter {
public:
    static std::string Write(const StoreDump& dump, const MapGrid& grid);
    // Six upper-case hex digits; each channel clamped to [0, 1], times 255, halves to even.
    static std::string HexColour(glm::vec3 colour);
    static std::string_view DirectionName(start_direction d);
};
