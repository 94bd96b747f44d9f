#pragma once
#include <string>
#include <vector>

#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"

namespace mapgen_test {

// A level as the map generation finds it: the difficulty has taken its draw (levels 8 and
// above) and the colour scheme its 162 draws.
struct LevelAtMapStart {
    LevelRandom rand;
    MapLevelContext level;
};

inline LevelAtMapStart AtMapStart(int level_number) {
    LevelAtMapStart start{LevelRandom(level_number), MapLevelContext()};
    start.level.level_number = level_number;
    start.level.store_difficulty = LevelProgression::GetStoreDifficulty(level_number, start.rand);
    for (int i = 0; i < 162; i++) start.rand.NextDouble();
    return start;
}

// A grid drawn as text, one string per row z (first string is z = 0), one character per x:
// '#' wall, '.' empty, 'S' start area, 'D' doorway, 'C' keep clear, or a digit for indices 0-9.
inline MapGrid GridFromRows(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    MapGrid g(w, h);
    for (int z = 0; z < h; z++) {
        for (int x = 0; x < w; x++) {
            char c = rows[z][x];
            int32_t index = 0;
            switch (c) {
                case '#':
                    index = map_object::wall;
                    break;
                case '.':
                    index = map_object::empty;
                    break;
                case 'S':
                    index = map_object::start_area;
                    break;
                case 'D':
                    index = map_object::doorway;
                    break;
                case 'C':
                    index = map_object::keep_clear;
                    break;
                default:
                    index = c - '0';
                    break;
            }
            g.at(x, z) = position_contents(index, 0);
        }
    }
    return g;
}

inline std::vector<std::string> RowsFromGrid(const MapGrid& g) {
    std::vector<std::string> rows;
    for (int z = 0; z < g.height(); z++) {
        std::string row;
        for (int x = 0; x < g.width(); x++) {
            int32_t i = g.at(x, z).obj_index;
            switch (i) {
                case map_object::wall:
                    row += '#';
                    break;
                case map_object::empty:
                    row += '.';
                    break;
                case map_object::start_area:
                    row += 'S';
                    break;
                case map_object::doorway:
                    row += 'D';
                    break;
                case map_object::keep_clear:
                    row += 'C';
                    break;
                default:
                    row += i >= 0 && i <= 9 ? static_cast<char>('0' + i) : '?';
                    break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace mapgen_test
