#pragma once
#include <optional>
#include <string_view>

#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"

// Reads hand-made stores from their line-based text format:
//   comment lines start with '#'; "PlayerOrigin=<x> <z>" sets the start cell;
//   between "[Cells]" and "[EndCells]" each line is "<x> <z> <obj_index> <obj_rotation>".
// Every malformed file still ends in a usable map_w x map_w grid (its cells or all empty).
class MapSaverLoader {
public:
    // Clears map and fills it from textFile; a missing text is nullopt.
    static void LoadMap(std::optional<std::string_view> textFile, MapGrid& map,
                        MapLevelContext& level);
    static void FillEmptyMap(MapGrid& map, int mapWidth, int mapHeight);
    // Saving belongs to the editor, which this build does not have.
    static void SaveMap(const MapGrid& map);
};
