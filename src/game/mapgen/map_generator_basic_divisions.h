#pragma once
#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"

// Splits the walled store into rectangular rooms with straight interior walls, keeping every
// room between 1:4 and 4:1 and never drawing a wall through the start block or the cashiers.
class MapGeneratorBasicDivisions {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;  // y is the grid's z
        Region() = default;
        Region(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}
        friend bool operator==(const Region&, const Region&) = default;
    };

    static void GenerateBorderAndBasicDivisions(MapGrid& map, LevelRandom& rand);

    static bool SatisfiesAspectRatio(int width, int height);
    static bool CanSplitVertically(const Region& r) { return r.width > 7; }
    static bool CanSplitHorizontally(const Region& r) { return r.height > 7; }
    static bool HasValidVerticalSlice(const Region& r, const MapGrid& map);
    static bool HasValidHorizontalSlice(const Region& r, const MapGrid& map);
    // line = -1 and no draw when there is no valid line; otherwise one draw.
    static bool FindValidVerticalSlice(const Region& r, const MapGrid& map, int& line,
                                       LevelRandom& rand);
    static bool FindValidHorizontalSlice(const Region& r, const MapGrid& map, int& line,
                                         LevelRandom& rand);
    static bool AllCellsInVerticalLineAre0or2(const MapGrid& map, int x, int yStart, int length);
    static bool AllCellsInHorizontalLineAre0or2(const MapGrid& map, int y, int xStart, int length);

    static bool IsValidVerticalLine(const Region& r, const MapGrid& map, int c);
    static bool IsValidHorizontalLine(const Region& r, const MapGrid& map, int w);

    static constexpr int max_passes = 7;
};
