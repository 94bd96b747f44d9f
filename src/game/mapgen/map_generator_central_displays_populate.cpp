/*
 * Replaces display-area cells with shelf layouts by finding solid rectangles of them room by room
 * and stamping a repeating tile into each. Two different patterns are drawn per map, one for rooms
 * of style 1 and one for the rest, and a draw per room decides whether its pattern is turned
 * first. The search reads the display markers that the fill overwrites, so a room's rectangles are
 * all collected before the first is filled.
 */
#include "game/mapgen/map_generator_central_displays_populate.h"

#include <algorithm>
#include <glm/vec2.hpp>

using RugPattern = MapGeneratorCentralDisplaysPopulate::RugPattern;
using IntRect = MapGeneratorCentralDisplaysPopulate::IntRect;

std::vector<RugPattern> MapGeneratorCentralDisplaysPopulate::Patterns() {
    const position_contents one_tone(map_object::shelf_one_tone, 0);
    // The two halves carry rotations 1 and 3, half a turn apart, so they face opposite ways along
    // the tile's height.
    const std::map<std::pair<int, int>, position_contents> backToBack = {
        {{0, 0}, {map_object::shelf_two_tone, 1}}, {{0, 1}, {map_object::shelf_two_tone, 3}}};
    return {
        RugPattern(1, 1, 0, 1, {{{0, 0}, one_tone}}),
        RugPattern(1, 1, 1, 1, {{{0, 0}, one_tone}}),
        RugPattern(1, 2, 0, 1, backToBack),
        RugPattern(1, 2, 1, 1, backToBack),
        RugPattern(3, 3, 1, 1,
                   {{{1, 0}, {map_object::shelf_two_tone, 1}},
                    {{0, 1}, {map_object::shelf_two_tone, 2}},
                    {{1, 1}, {map_object::wall, 0}},
                    {{2, 1}, {map_object::shelf_two_tone, 0}},
                    {{1, 2}, {map_object::shelf_two_tone, 3}},
                    {{0, 0}, {0, 0}},
                    {{2, 0}, {0, 0}},
                    {{0, 2}, {0, 0}},
                    {{2, 2}, {0, 0}}}),
    };
}

void MapGeneratorCentralDisplaysPopulate::PopulateInteriorFills(MapGrid& map,
                                                                const std::vector<RoomData>& rooms,
                                                                const RoomStyleGrid&,
                                                                LevelRandom& rand) {
    std::vector<RugPattern> list = Patterns();
    const int i1 = rand.Next(0, 5);
    const RugPattern style1 = list[i1];
    // Erasing the first pick leaves four entries, so the second draw cannot choose the same
    // pattern. With i1 = 2, the old entries 3 and 4 move down to 2 and 3.
    list.erase(list.begin() + i1);
    const RugPattern style2 = list[rand.Next(0, 4)];

    for (const RoomData& room : rooms) {
        std::vector<IntRect> rects = FindRugRectsBFS(map, room);
        RugPattern p = room.RoomStyle == 1 ? style1 : style2;
        if (rand.Next(0, 2) == 1) p = RotatePattern(p);
        for (const IntRect& rect : rects) FillRugRectWithPattern(map, rect, p);
    }
}

// Flood fills connected display cells inside the room, treating both display kinds alike, and
// keeps a region only if its bounding box is full. An L of three cells has a 2 by 2 box with one
// cell missing, so it yields no rectangle.
std::vector<IntRect> MapGeneratorCentralDisplaysPopulate::FindRugRectsBFS(const MapGrid& map,
                                                                          const RoomData& room) {
    Grid2D<uint8_t> inRoom(map.width(), map.height(), 0);
    for (glm::ivec2 c : room.RoomCells)
        if (inRoom.inside(c.x, c.y)) inRoom.at(c.x, c.y) = 1;
    Grid2D<uint8_t> visited(map.width(), map.height(), 0);

    std::vector<IntRect> rects;
    std::vector<glm::ivec2> area;
    for (glm::ivec2 start : room.RoomCells) {
        if (!IsRugCell(map, start.x, start.y) || visited.at(start.x, start.y)) continue;
        visited.at(start.x, start.y) = 1;
        area.assign(1, start);
        int minX = start.x, maxX = start.x, minZ = start.y, maxZ = start.y;
        for (size_t head = 0; head < area.size(); head++) {
            glm::ivec2 c = area[head];
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.y);
            maxZ = std::max(maxZ, c.y);
            const glm::ivec2 next[4] = {
                {c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
            for (glm::ivec2 n : next) {
                if (!map.inside(n.x, n.y) || !inRoom.at(n.x, n.y) || visited.at(n.x, n.y) ||
                    !IsRugCell(map, n.x, n.y))
                    continue;
                visited.at(n.x, n.y) = 1;
                area.push_back(n);
            }
        }
        bool solid = true;
        for (int x = minX; x <= maxX && solid; x++)
            for (int z = minZ; z <= maxZ && solid; z++) solid = IsRugCell(map, x, z);
        if (solid) rects.emplace_back(minX, minZ, maxX - minX + 1, maxZ - minZ + 1);
    }
    return rects;
}

// Turns the tile a quarter: cell (x, y) goes to (height - 1 - y, x), each rotation drops by one
// modulo 4, and sizes and spacings swap axes. In a 1 by 2 tile, (0, 0) with rotation 1 lands on
// (1, 0) with rotation 0, and (0, 1) with rotation 3 lands on (0, 0) with rotation 2.
RugPattern MapGeneratorCentralDisplaysPopulate::RotatePattern(const RugPattern& p) {
    std::map<std::pair<int, int>, position_contents> cells;
    for (const auto& [at, record] : p.patternCells) {
        position_contents turned(record.obj_index,
                                 static_cast<uint8_t>((record.obj_rotation + 3) % 4));
        cells[{p.patternHeight - 1 - at.second, at.first}] = turned;
    }
    return RugPattern(p.patternHeight, p.patternWidth, p.ySpacing, p.xSpacing, std::move(cells));
}

// Adding one spacing to the length pairs every tile with a gap, so one division gives the count:
// length 7, tile 3 and spacing 1 give 8 / 4 = 2. The guard also keeps a zero tile with zero
// spacing from dividing by zero.
int MapGeneratorCentralDisplaysPopulate::TilesThatFit(int length, int tile, int spacing) {
    if (tile <= 0 || length < tile) return 0;
    // n * tile + (n - 1) * spacing <= length
    return (length + spacing) / (tile + spacing);
}

// Lays tiles from the low corner; cells beyond the last whole tile keep their display marker. A
// width of 6 with tile 3 and spacing 1 takes one tile and leaves three columns as they were.
void MapGeneratorCentralDisplaysPopulate::FillRugRectWithPattern(MapGrid& map, const IntRect& rect,
                                                                 const RugPattern& p) {
    const int tilesX = TilesThatFit(rect.width, p.patternWidth, p.xSpacing);
    const int tilesY = TilesThatFit(rect.height, p.patternHeight, p.ySpacing);
    const int xEnd = rect.xMin + rect.width - 1;
    const int zEnd = rect.yMin + rect.height - 1;
    auto put = [&](int x, int z, position_contents record) {
        if (map.inside(x, z)) map.at(x, z) = record;
    };
    for (int k = 0; k < tilesY; k++) {
        for (int l = 0; l < tilesX; l++) {
            const int tx = rect.xMin + l * (p.patternWidth + p.xSpacing);
            const int tz = rect.yMin + k * (p.patternHeight + p.ySpacing);
            for (int x = 0; x < p.patternWidth; x++) {
                for (int y = 0; y < p.patternHeight; y++) {
                    auto it = p.patternCells.find({x, y});
                    put(tx + x, tz + y,
                        it == p.patternCells.end() ? position_contents() : it->second);
                }
            }
            const bool lastColumn = l == tilesX - 1;
            if (!lastColumn) {
                for (int x = tx + p.patternWidth;
                     x <= std::min(tx + p.patternWidth + p.xSpacing - 1, xEnd); x++)
                    for (int z = tz; z < tz + p.patternHeight; z++) put(x, z, position_contents());
            }
            if (k != tilesY - 1) {
                // The row gap after a tile also spans the column gap beside it, which clears the
                // crossing between four tiles; the last column has no such gap to cover.
                const int xLast =
                    std::min(tx + p.patternWidth - 1 + (lastColumn ? 0 : p.xSpacing), xEnd);
                for (int z = tz + p.patternHeight;
                     z <= std::min(tz + p.patternHeight + p.ySpacing - 1, zEnd); z++)
                    for (int x = tx; x <= xLast; x++) put(x, z, position_contents());
            }
        }
    }
}
