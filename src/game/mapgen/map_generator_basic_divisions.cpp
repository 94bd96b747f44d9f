/*
 * Cuts the inside of the grid by repeated splitting: the list starts with one region inside the
 * outermost ring of cells, and each cut replaces the largest region that can still be divided with
 * its two parts. The Has functions decide whether a region qualifies and the Find functions draw
 * one of its valid lines; both use the same IsValid tests, so a qualifying region yields a line.
 * Walls written in one pass are read by the line tests of the next.
 */
#include "game/mapgen/map_generator_basic_divisions.h"

#include <algorithm>
#include <vector>

namespace {
// Walls pass as well as empty cells because a region can hold an earlier wall in its first row or
// column, and a new line has to cross or start on it. A cell outside the grid fails the whole
// line.
bool Is0or2(const MapGrid& map, int x, int z) {
    if (!map.inside(x, z)) return false;
    int32_t i = map.at(x, z).obj_index;
    return i == map_object::empty || i == map_object::wall;
}
}  // namespace

// Divides as double so that 17 by 4 gives 4.25 and fails while 16 by 4 passes; integer division
// would let both through.
bool MapGeneratorBasicDivisions::SatisfiesAspectRatio(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return static_cast<double>(std::max(width, height)) / std::min(width, height) <= 4.0;
}

bool MapGeneratorBasicDivisions::AllCellsInVerticalLineAre0or2(const MapGrid& map, int x,
                                                               int yStart, int length) {
    for (int z = yStart; z < yStart + length; z++)
        if (!Is0or2(map, x, z)) return false;
    return true;
}

bool MapGeneratorBasicDivisions::AllCellsInHorizontalLineAre0or2(const MapGrid& map, int y,
                                                                 int xStart, int length) {
    for (int x = xStart; x < xStart + length; x++)
        if (!Is0or2(map, x, y)) return false;
    return true;
}

// The line's own column counts towards the right part, and both parts must be at least 4 wide. A
// region at x 1 with width 8 has a single candidate, 5, giving columns 1 to 4 and 5 to 8.
bool MapGeneratorBasicDivisions::IsValidVerticalLine(const Region& r, const MapGrid& map, int c) {
    return CanSplitVertically(r) && c >= r.x + 4 && c <= r.x + r.width - 4 &&
           SatisfiesAspectRatio(c - r.x, r.height) &&
           SatisfiesAspectRatio(r.x + r.width - c, r.height) &&
           AllCellsInVerticalLineAre0or2(map, c, r.y, r.height);
}

bool MapGeneratorBasicDivisions::IsValidHorizontalLine(const Region& r, const MapGrid& map, int w) {
    return CanSplitHorizontally(r) && w >= r.y + 4 && w <= r.y + r.height - 4 &&
           SatisfiesAspectRatio(r.width, w - r.y) &&
           SatisfiesAspectRatio(r.width, r.y + r.height - w) &&
           AllCellsInHorizontalLineAre0or2(map, w, r.x, r.width);
}

bool MapGeneratorBasicDivisions::HasValidVerticalSlice(const Region& r, const MapGrid& map) {
    for (int c = r.x + 4; c <= r.x + r.width - 4; c++)
        if (IsValidVerticalLine(r, map, c)) return true;
    return false;
}

bool MapGeneratorBasicDivisions::HasValidHorizontalSlice(const Region& r, const MapGrid& map) {
    for (int w = r.y + 4; w <= r.y + r.height - 4; w++)
        if (IsValidHorizontalLine(r, map, w)) return true;
    return false;
}

bool MapGeneratorBasicDivisions::FindValidVerticalSlice(const Region& r, const MapGrid& map,
                                                        int& line, LevelRandom& rand) {
    line = -1;
    std::vector<int> valid;
    for (int c = r.x + 4; c <= r.x + r.width - 4; c++)
        if (IsValidVerticalLine(r, map, c)) valid.push_back(c);
    if (valid.empty()) return false;
    line = valid[rand.Next(0, static_cast<int32_t>(valid.size()))];
    return true;
}

bool MapGeneratorBasicDivisions::FindValidHorizontalSlice(const Region& r, const MapGrid& map,
                                                          int& line, LevelRandom& rand) {
    line = -1;
    std::vector<int> valid;
    for (int w = r.y + 4; w <= r.y + r.height - 4; w++)
        if (IsValidHorizontalLine(r, map, w)) valid.push_back(w);
    if (valid.empty()) return false;
    line = valid[rand.Next(0, static_cast<int32_t>(valid.size()))];
    return true;
}

void MapGeneratorBasicDivisions::GenerateBorderAndBasicDivisions(MapGrid& map, LevelRandom& rand) {
    std::vector<Region> regions{Region(1, 1, map.width() - 2, map.height() - 2)};
    for (int pass = 0; pass < max_passes; pass++) {
        int best = -1;
        for (size_t i = 0; i < regions.size(); i++) {
            const Region& r = regions[i];
            if (!HasValidVerticalSlice(r, map) && !HasValidHorizontalSlice(r, map)) continue;
            // Strictly larger, so among equal areas the region earlier in the list wins.
            if (best < 0 || r.width * r.height > regions[best].width * regions[best].height)
                best = static_cast<int>(i);
        }
        // Nothing changes between passes without a cut, so later passes would find nothing either.
        if (best < 0) return;

        // A copy, because the erase below removes this element.
        Region r = regions[best];
        int col, row;
        // Both lines are drawn before a direction is picked, and the coin is tossed only when both
        // exist, so a cut uses either one draw or three.
        bool v = FindValidVerticalSlice(r, map, col, rand);
        bool h = FindValidHorizontalSlice(r, map, row, rand);
        if (!v && !h) continue;
        bool vertical = v && (!h || rand.NextDouble() < 0.5);

        Region first, second;
        if (vertical) {
            first = Region(r.x, r.y, col - r.x, r.height);
            // The second part keeps the wall as its first column, so a later horizontal wall in it
            // starts on that column and leaves no gap.
            second = Region(col, r.y, r.x + r.width - col, r.height);
            for (int z = r.y; z < r.y + r.height; z++)
                if (Is0or2(map, col, z)) map.at(col, z).obj_index = map_object::wall;
        } else {
            first = Region(r.x, r.y, r.width, row - r.y);
            second = Region(r.x, row, r.width, r.y + r.height - row);
            for (int x = r.x; x < r.x + r.width; x++)
                if (Is0or2(map, x, row)) map.at(x, row).obj_index = map_object::wall;
        }
        regions.erase(regions.begin() + best);
        regions.push_back(first);
        regions.push_back(second);
    }
}
