/*
 * Fills the empty parts of each room with display blocks and walkways. A flood fill splits a room
 * into connected empty areas, and each area is copied into a small occupancy grid from which the
 * largest rectangle is taken again and again until no cell is left. A rectangle is filled in the
 * map first, then its edges are turned into keep_clear cells depending on the walls beside them.
 * The map holds the result, while the occupancy grid only tracks what is still to be covered.
 */
#include "game/mapgen/map_generator_central_displays_layout.h"

#include <algorithm>

void MapGeneratorCentralDisplaysLayout::GenerateInteriorFills(MapGrid& map,
                                                              const std::vector<RoomData>& rooms,
                                                              const RoomStyleGrid&,
                                                              LevelRandom& rand) {
    for (const RoomData& room : rooms) FindAndFillEmptyAreasInRoom(map, room, rand);
}

void MapGeneratorCentralDisplaysLayout::FindAndFillEmptyAreasInRoom(MapGrid& map,
                                                                    const RoomData& room,
                                                                    LevelRandom& rand) {
    // Rooms of other styles keep the empty fill and use no draw here, so the only visible change
    // in them is the keep_clear edges.
    float skipTrimChance = 1.0f;
    int fill = map_object::empty;
    if (room.RoomStyle == 1 || room.RoomStyle == 2) {
        // Drawn once per room, so all its rectangles share the same chance of keeping displays
        // against a wall.
        skipTrimChance = static_cast<float>(rand.NextDouble());
        fill = room.RoomStyle == 1 ? map_object::display_area_1 : map_object::display_area_2;
    }

    Grid2D<uint8_t> inRoom(map.width(), map.height(), 0);
    for (glm::ivec2 c : room.RoomCells)
        if (inRoom.inside(c.x, c.y)) inRoom.at(c.x, c.y) = 1;
    Grid2D<uint8_t> seen(map.width(), map.height(), 0);

    std::vector<glm::ivec2> area;
    for (glm::ivec2 start : room.RoomCells) {
        if (!map.inside(start.x, start.y) || seen.at(start.x, start.y)) continue;
        // Marking cells here, not just testing their content, matters for the empty fill: covered
        // cells can still be empty afterwards and would otherwise be flooded again.
        seen.at(start.x, start.y) = 1;
        if (map.at(start.x, start.y).obj_index != map_object::empty) continue;
        area.assign(1, start);
        // area is both the queue and the result. It is walked by index because push_back can move
        // its elements.
        for (size_t head = 0; head < area.size(); head++) {
            for (glm::ivec2 d : neighbor_offsets) {
                glm::ivec2 n = area[head] + d;
                if (!map.inside(n.x, n.y) || !inRoom.at(n.x, n.y) || seen.at(n.x, n.y) ||
                    map.at(n.x, n.y).obj_index != map_object::empty)
                    continue;
                seen.at(n.x, n.y) = 1;
                area.push_back(n);
            }
        }
        CoverEmptyRegionWithRectangles(map, area, fill, skipTrimChance, rand);
    }
}

bool MapGeneratorCentralDisplaysLayout::HasNeighborWithObjIndex(const MapGrid& map, int x, int y,
                                                                int index) {
    return HoldsIndex(map, x, y + 1, index) || HoldsIndex(map, x, y - 1, index) ||
           HoldsIndex(map, x + 1, y, index) || HoldsIndex(map, x - 1, y, index);
}

// Treats each row as the base of a histogram whose bars are the runs of ones ending in that row,
// and finds the largest rectangle under the bars with a stack of columns of non-decreasing height.
// A grid without ones leaves area at 0, which ends the caller's loop.
MapGeneratorCentralDisplaysLayout::Rectangle
MapGeneratorCentralDisplaysLayout::FindLargestRectangle(const Occupancy& grid) {
    Rectangle result;
    if (grid.empty()) return result;
    const int cols = static_cast<int>(grid[0].size());
    std::vector<int> heights(cols, 0);
    std::vector<int> stack;
    int best = 0;
    for (int r = 0; r < static_cast<int>(grid.size()); r++) {
        for (int c = 0; c < cols; c++) heights[c] = grid[r][c] == 1 ? heights[c] + 1 : 0;
        stack.clear();
        for (int c = 0; c <= cols; c++) {
            // At c == cols every remaining column is popped.
            while (!stack.empty() && (c == cols || heights[c] < heights[stack.back()])) {
                int t = stack.back();
                stack.pop_back();
                // Column t is popped by the first lower bar to its right, so its height spans from
                // left to c - 1. With heights 2, 3, 1, reaching the third column pops 3 for an
                // area of 3, then 2 over two columns for an area of 4.
                int h = heights[t];
                int left = stack.empty() ? 0 : stack.back() + 1;
                int area = h * (c - left);
                if (area > best) {
                    best = area;
                    result = {left, r + 1 - h, c - left, h, area};
                }
            }
            if (c < cols) stack.push_back(c);
        }
    }
    return result;
}

// Takes one cell at a time off the longer side, or off the height when both are equal. With a
// limit of 20, 6 by 5 becomes 5 by 5 and then 5 by 4. Column and row stay put, so the cells given
// up are on the far sides.
MapGeneratorCentralDisplaysLayout::Rectangle MapGeneratorCentralDisplaysLayout::ClampRectangleSize(
    Rectangle rect, int maxArea) {
    if (rect.width * rect.height <= maxArea) return rect;
    while (rect.width * rect.height > maxArea) {
        if (rect.height < rect.width)
            rect.width = std::max(rect.width - 1, 2);
        else
            rect.height = std::max(rect.height - 1, 2);
        // Neither side goes below 2, so a limit under 4 ends here with the area still above it.
        if (rect.width == 2 && rect.height == 2) break;
    }
    rect.area = rect.width * rect.height;
    return rect;
}

void MapGeneratorCentralDisplaysLayout::ZeroOutRectangle(Occupancy& grid, const Rectangle& rect) {
    for (int r = rect.row; r < rect.row + rect.height; r++) {
        if (r < 0 || r >= static_cast<int>(grid.size())) continue;
        for (int c = rect.column; c < rect.column + rect.width; c++)
            if (c >= 0 && c < static_cast<int>(grid[r].size())) grid[r][c] = 0;
    }
}

void MapGeneratorCentralDisplaysLayout::CoverEmptyRegionWithRectangles(
    MapGrid& map, const std::vector<glm::ivec2>& cells, int fill, float skip, LevelRandom& rand) {
    if (cells.empty()) return;
    int minX = cells[0].x, maxX = cells[0].x, minZ = cells[0].y, maxZ = cells[0].y;
    for (glm::ivec2 c : cells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.y);
        maxZ = std::max(maxZ, c.y);
    }
    // Rows are z and columns are x, both shifted by the area's minimum; the rectangle is shifted
    // back before the map is written.
    Occupancy grid(maxZ - minZ + 1, std::vector<int>(maxX - minX + 1, 0));
    for (glm::ivec2 c : cells) grid[c.y - minZ][c.x - minX] = 1;

    const bool display = fill == map_object::display_area_1 || fill == map_object::display_area_2;
    const int limit = fill == map_object::display_area_2   ? MaxRectangleAreaStyle2
                      : fill == map_object::display_area_1 ? MaxRectangleAreaStyle1
                                                           : MaxRectangleAreaOther;
    while (true) {
        Rectangle rect = FindLargestRectangle(grid);
        if (rect.area == 0) return;
        // Too thin for a block: the cells are struck from the grid but stay empty in the map. A 1
        // by 5 strip is taken before a 2 by 2 block, since its area is larger.
        if (rect.width < 2 || rect.height < 2) {
            ZeroOutRectangle(grid, rect);
            continue;
        }
        // Cells cut off here stay set in the grid, so later rounds cover them with rectangles of
        // their own.
        if (rect.area > limit) rect = ClampRectangleSize(rect, limit);

        const int x0 = rect.column + minX;
        const int z0 = rect.row + minZ;
        const int x1 = x0 + rect.width;
        const int z1 = z0 + rect.height;
        for (int x = x0; x < x1; x++)
            for (int z = z0; z < z1; z++) map.at(x, z).obj_index = fill;

        // Edges: near row, far row, near column, far column.
        auto rowAgainstWall = [&](int z) {
            // Every cell needs a wall on one of its four sides, whichever side that is, so a row
            // two cells long between two side walls also counts.
            for (int x = x0; x < x1; x++)
                if (!HasNeighborWithObjIndex(map, x, z, map_object::wall)) return false;
            return true;
        };
        auto colAgainstWall = [&](int x) {
            for (int z = z0; z < z1; z++)
                if (!HasNeighborWithObjIndex(map, x, z, map_object::wall)) return false;
            return true;
        };
        // An open edge is always a walkway, which keeps neighbouring blocks apart. An edge along a
        // wall stays as it is in plain rooms; in display rooms one draw decides, with a skip of
        // 0.25 making it a walkway about three times in four.
        auto becomesWalkway = [&](bool againstWall) {
            if (!againstWall) return true;
            if (!display) return false;
            return rand.NextDouble() >= skip;
        };
        auto walkRow = [&](int z) {
            for (int x = x0; x < x1; x++) map.at(x, z).obj_index = map_object::keep_clear;
        };
        auto walkCol = [&](int x) {
            for (int z = z0; z < z1; z++) map.at(x, z).obj_index = map_object::keep_clear;
        };

        // Each edge is tested and drawn in turn, so reordering these steps changes which draw goes
        // to which edge. A free-standing 5 by 4 rectangle loses all four edges and keeps a 3 by 2
        // block.
        const bool nearRow = becomesWalkway(rowAgainstWall(z0));
        if (nearRow) walkRow(z0);
        const bool farRow = becomesWalkway(rowAgainstWall(z1 - 1));
        if (farRow) walkRow(z1 - 1);
        const bool nearCol = becomesWalkway(colAgainstWall(x0));
        if (nearCol) walkCol(x0);
        const bool farCol = becomesWalkway(colAgainstWall(x1 - 1));
        if (farCol) walkCol(x1 - 1);
        // At least one row and one column become walkway, even when the rectangle is walled in on
        // opposite sides.
        if (!nearRow && !farRow) walkRow(z0);
        if (!nearCol && !farCol) walkCol(x0);

        // Clears the whole rectangle, walkways included, so each round shrinks the grid and the
        // loop ends.
        ZeroOutRectangle(grid, rect);
    }
}
