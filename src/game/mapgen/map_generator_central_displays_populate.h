#pragma once
#include <map>
#include <utility>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/room_data.h"

// Lays a repeating shelf pattern ("rug") into every display rectangle; each room style gets
// its own pattern out of five, optionally turned by a quarter per room.
class MapGeneratorCentralDisplaysPopulate {
public:
    struct RugPattern {
        int patternWidth = 1;
        int patternHeight = 1;
        int xSpacing = 0;
        int ySpacing = 0;
        // Cell (x, y) of the tile -> record; a missing cell means (0, 0).
        std::map<std::pair<int, int>, position_contents> patternCells;

        RugPattern() = default;
        RugPattern(int width, int height, int xSpc, int ySpc,
                   std::map<std::pair<int, int>, position_contents> cells)
            : patternWidth(width),
              patternHeight(height),
              xSpacing(xSpc),
              ySpacing(ySpc),
              patternCells(std::move(cells)) {}
        friend bool operator==(const RugPattern&, const RugPattern&) = default;
    };
    struct IntRect {
        int xMin = 0, yMin = 0, width = 0, height = 0;
        IntRect() = default;
        IntRect(int x, int y, int w, int h) : xMin(x), yMin(y), width(w), height(h) {}
        friend bool operator==(const IntRect&, const IntRect&) = default;
    };

    // The five patterns in the order of the pick list (pattern 1 at index 0).
    static std::vector<RugPattern> Patterns();

    static void PopulateInteriorFills(MapGrid& map, const std::vector<RoomData>& rooms,
                                      const RoomStyleGrid& room_styles, LevelRandom& rand);
    static std::vector<IntRect> FindRugRectsBFS(const MapGrid& map, const RoomData& room);
    static bool IsRugCell(const MapGrid& map, int x, int y) {
        return HoldsIndex(map, x, y, map_object::display_area_1) ||
               HoldsIndex(map, x, y, map_object::display_area_2);
    }
    static RugPattern RotatePattern(const RugPattern& pattern);
    static void FillRugRectWithPattern(MapGrid& map, const IntRect& rect,
                                       const RugPattern& pattern);
    // Tiles of `tile` cells with `spacing` between them that fit into `length`.
    static int TilesThatFit(int length, int tile, int spacing);
};
