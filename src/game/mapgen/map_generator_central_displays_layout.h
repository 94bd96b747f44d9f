#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/room_data.h"

// Covers the open middle of every room with the largest rectangles that fit, marks them as
// display areas and turns some of their edges into walkways so the shelves stay reachable.
class MapGeneratorCentralDisplaysLayout {
public:
    // (column, row, width, height, area) in the local occupancy grid.
    struct Rectangle {
        int column = 0, row = 0, width = 0, height = 0, area = 0;
        friend bool operator==(const Rectangle&, const Rectangle&) = default;
    };
    // Local occupancy: rows (z) of columns (x), 1 where the area has a cell.
    using Occupancy = std::vector<std::vector<int>>;

    static constexpr int MaxRectangleAreaStyle1 = 999;
    static constexpr int MaxRectangleAreaStyle2 = 999;
    static constexpr int MaxRectangleAreaOther = 66;

    static void GenerateInteriorFills(MapGrid& map, const std::vector<RoomData>& rooms,
                                      const RoomStyleGrid& room_styles, LevelRandom& rand);
    static void FindAndFillEmptyAreasInRoom(MapGrid& map, const RoomData& room, LevelRandom& rand);
    static void CoverEmptyRegionWithRectangles(MapGrid& map,
                                               const std::vector<glm::ivec2>& regionCells,
                                               int fillObjIndex, float skipTrimChance,
                                               LevelRandom& rand);
    static Rectangle FindLargestRectangle(const Occupancy& grid);
    static Rectangle ClampRectangleSize(Rectangle rect, int maxArea);
    static void ZeroOutRectangle(Occupancy& grid, const Rectangle& rect);
    static bool HasNeighborWithObjIndex(const MapGrid& map, int x, int y, int index);

    static constexpr glm::ivec2 neighbor_offsets[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
};
