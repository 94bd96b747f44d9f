#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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
    // Writes a map text into `folder` under a fresh name (an existing file is never replaced)
    // and logs where; the path written, or nothing (logged) when the folder cannot be written.
    static std::optional<std::filesystem::path> SaveMap(std::string_view text,
                                                        const std::filesystem::path& folder);
    // A hand-made store read from disk; nothing, with `error` filled, for a file that cannot be
    // read or is larger than max_file_bytes.
    static std::optional<std::string> ReadMapFile(const std::filesystem::path& file,
                                                  std::string& error);
    static constexpr std::uintmax_t max_file_bytes = 1 << 20;
};
