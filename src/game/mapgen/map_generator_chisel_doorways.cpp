/*
 * Numbers the regions separated by walls, lists wall stretches with a different region on each
 * side, and turns a selection of them into doorways. The first pass opens a stretch only where its
 * two rooms are not yet connected; the second adds loops between rooms that are not direct
 * neighbours and have few doorways. Room numbers and stretches are computed once from the uncut
 * map, so both must be ready before any cutting, and both passes update the same neighbour table
 * and doorway counts.
 */
#include "game/mapgen/map_generator_chisel_doorways.h"

#include <utility>

#include "game/mapgen/flood_fill.h"
#include "game/mapgen/store_map.h"
#include "game/mapgen/union_find.h"

namespace {
bool IsWall(const MapGrid& map, int x, int z) {
    return HoldsIndex(map, x, z, map_object::wall);
}

// Inside, not a wall: a cell a doorway may open onto.
bool IsOpenSide(const MapGrid& map, int x, int z) {
    return map.inside(x, z) && map.at(x, z).obj_index != map_object::wall;
}

// Changes only the object index, so the rotation stays. There is no bounds check here; the segment
// builders admit only cells inside the grid.
void Open(MapGrid& map, const MapGeneratorChiselDoorways::DoorSegment& s) {
    for (glm::ivec2 c : s.wallCells) map.at(c.x, c.y).obj_index = map_object::doorway;
}
}  // namespace

// Every non-wall cell gets a number, whatever it holds, and the numbers run from 0 in scan order,
// so callers can use them as array indices below the returned count.
int MapGeneratorChiselDoorways::NumberRooms(const MapGrid& map, Grid2D<int>& roomID) {
    roomID.assign(map.width(), map.height(), -1);
    int rooms = 0;
    for (int x = 0; x < map.width(); x++) {
        for (int z = 0; z < map.height(); z++) {
            if (map.at(x, z).obj_index == map_object::wall || roomID.at(x, z) != -1) continue;
            roomID.at(x, z) = rooms;
            FloodFill::From(map.width(), map.height(), {x, z}, FloodFill::kZFirst,
                            [&](glm::ivec2 n) {
                                if (!IsOpenSide(map, n.x, n.y) || roomID.at(n.x, n.y) != -1)
                                    return false;
                                roomID.at(n.x, n.y) = rooms;
                                return true;
                            });
            rooms++;
        }
    }
    return rooms;
}

std::optional<MapGeneratorChiselDoorways::DoorSegment>
MapGeneratorChiselDoorways::TryHorizontalSegment(const MapGrid& map, const Grid2D<int>& roomID,
                                                 int x, int z, int length) {
    if (x < 0 || x + length - 1 >= map.width() || z - 1 < 0 || z + 1 >= map.height())
        return std::nullopt;
    DoorSegment s;
    for (int i = 0; i < length; i++) {
        // Never cut into a junction: both open sides of every cell must be free of walls.
        if (!IsWall(map, x + i, z) || IsWall(map, x + i, z - 1) || IsWall(map, x + i, z + 1))
            return std::nullopt;
        s.wallCells.push_back({x + i, z});
    }
    // The first cell's sides stand for the whole stretch: the cells along each side are open and
    // adjacent, so they belong to one room.
    s.roomA = roomID.at(x, z - 1);
    s.roomB = roomID.at(x, z + 1);
    if (s.roomA == -1 || s.roomB == -1 || s.roomA == s.roomB) return std::nullopt;
    return s;
}

std::optional<MapGeneratorChiselDoorways::DoorSegment>
MapGeneratorChiselDoorways::TryVerticalSegment(const MapGrid& map, const Grid2D<int>& roomID, int x,
                                               int z, int length) {
    if (z < 0 || z + length - 1 >= map.height() || x - 1 < 0 || x + 1 >= map.width())
        return std::nullopt;
    DoorSegment s;
    for (int i = 0; i < length; i++) {
        if (!IsWall(map, x, z + i) || IsWall(map, x - 1, z + i) || IsWall(map, x + 1, z + i))
            return std::nullopt;
        s.wallCells.push_back({x, z + i});
    }
    s.roomA = roomID.at(x - 1, z);
    s.roomB = roomID.at(x + 1, z);
    if (s.roomA == -1 || s.roomB == -1 || s.roomA == s.roomB) return std::nullopt;
    return s;
}

// Stretches may overlap: a wall run with four usable cells yields three of length 2 and two of
// length 3. A lone usable cell yields none; only TryForceInitialDoorSegment can produce a one-cell
// doorway.
std::vector<MapGeneratorChiselDoorways::DoorSegment>
MapGeneratorChiselDoorways::FindCandidateSegments(const MapGrid& map, const Grid2D<int>& roomID) {
    std::vector<DoorSegment> segments;
    const int w = map.width();
    const int h = map.height();
    for (int x = 0; x < w; x++) {
        for (int z = 0; z < h; z++) {
            if (map.at(x, z).obj_index != map_object::wall) continue;
            std::optional<DoorSegment> s;
            if (x + 1 < w && (s = TryHorizontalSegment(map, roomID, x, z, 2)))
                segments.push_back(*s);
            if (x + 2 < w && (s = TryHorizontalSegment(map, roomID, x, z, 3)))
                segments.push_back(*s);
            if (z + 1 < h && (s = TryVerticalSegment(map, roomID, x, z, 2))) segments.push_back(*s);
            if (z + 2 < h && (s = TryVerticalSegment(map, roomID, x, z, 3))) segments.push_back(*s);
        }
    }
    return segments;
}

// Walks from the start area in the start direction and tries to open the first wall it meets, with
// the longer stretch first on each axis and a single cell last. It gives up if that wall is on the
// border or cannot be cut, without looking at walls further on. From origin (5, 2) facing forward
// it checks (12, 2), (12, 3) and so on; a wall at (12, 9) is first tried as cells 12 to 14 along
// x.
std::optional<MapGeneratorChiselDoorways::DoorSegment>
MapGeneratorChiselDoorways::TryForceInitialDoorSegment(const MapGrid& map,
                                                       const Grid2D<int>& roomID,
                                                       const MapLevelContext& level) {
    const int ox = level.players_origin_x;
    const int oz = level.players_origin_z;
    glm::ivec2 cell, step;
    switch (level.start_direction_t) {
        case start_direction::forward:
            cell = {ox + 7, oz}, step = {0, 1};
            break;
        case start_direction::down:
            cell = {ox + 7, oz}, step = {0, -1};
            break;
        case start_direction::left:
            cell = {ox, oz + 7}, step = {-1, 0};
            break;
        case start_direction::right:
            cell = {ox, oz + 7}, step = {1, 0};
            break;
        default:
            return std::nullopt;
    }
    for (; map.inside(cell.x, cell.y); cell += step) {
        if (map.at(cell.x, cell.y).obj_index != map_object::wall) continue;
        const int x = cell.x;
        const int z = cell.y;
        if (x == 0 || z == 0 || x == map.width() - 1 || z == map.height() - 1) return std::nullopt;
        if (auto s = TryHorizontalSegment(map, roomID, x, z, 3)) return s;
        if (auto s = TryHorizontalSegment(map, roomID, x, z, 2)) return s;
        if (auto s = TryVerticalSegment(map, roomID, x, z, 3)) return s;
        if (auto s = TryVerticalSegment(map, roomID, x, z, 2)) return s;
        // Walls are never on the edge here, so the cells on both sides are inside the grid.
        if (IsOpenSide(map, x, z - 1) && IsOpenSide(map, x, z + 1) &&
            roomID.at(x, z - 1) != roomID.at(x, z + 1))
            return DoorSegment{roomID.at(x, z - 1), roomID.at(x, z + 1), {{x, z}}};
        if (IsOpenSide(map, x - 1, z) && IsOpenSide(map, x + 1, z) &&
            roomID.at(x - 1, z) != roomID.at(x + 1, z))
            return DoorSegment{roomID.at(x - 1, z), roomID.at(x + 1, z), {{x, z}}};
        return std::nullopt;
    }
    return std::nullopt;
}

void MapGeneratorChiselDoorways::ChiselDoorways(MapGrid& map, LevelRandom& rand,
                                                const MapLevelContext& level) {
    if (map.width() < 3 || map.height() < 3) return;
    Grid2D<int> roomID;
    const int rooms = NumberRooms(map, roomID);
    if (rooms < 2) return;

    std::vector<DoorSegment> segments = FindCandidateSegments(map, roomID);
    if (auto forced = TryForceInitialDoorSegment(map, roomID, level))
        segments.insert(segments.begin(), std::move(*forced));

    if (segments.size() > 1) {
        std::vector<DoorSegment> rest(std::make_move_iterator(segments.begin() + 1),
                                      std::make_move_iterator(segments.end()));
        // Index 0 stays out of the shuffle so a forced doorway keeps its lead, and as every room
        // is still separate at that point, the first pass always opens it.
        StoreMap::ShuffleList(rest, rand);
        std::move(rest.begin(), rest.end(), segments.begin() + 1);
    }

    UnionFind sets(rooms);
    // A rooms by rooms table that join writes in both orders, so a lookup works whichever room is
    // roomA.
    std::vector<uint8_t> neighbours(static_cast<size_t>(rooms) * rooms, 0);
    std::vector<int> doorways(rooms, 0);
    auto join = [&](const DoorSegment& s) {
        Open(map, s);
        neighbours[static_cast<size_t>(s.roomA) * rooms + s.roomB] = 1;
        neighbours[static_cast<size_t>(s.roomB) * rooms + s.roomA] = 1;
        doorways[s.roomA]++;
        doorways[s.roomB]++;
    };

    for (const DoorSegment& s : segments) {
        // Rooms already linked, directly or through others, are skipped, so this pass adds no
        // loop. A candidate equal to the forced doorway drops out here too.
        if (sets.Find(s.roomA) == sets.Find(s.roomB)) continue;
        sets.Union(s.roomA, s.roomB);
        join(s);
    }

    StoreMap::ShuffleList(segments, rand);
    for (const DoorSegment& s : segments) {
        int cA = doorways[s.roomA];
        int cB = doorways[s.roomB];
        if (neighbours[static_cast<size_t>(s.roomA) * rooms + s.roomB]) continue;
        // An extra doorway needs both rooms at two or fewer and at least one below two: counts 2
        // and 1 pass and become 3 and 2, while 2 and 2 or 3 and 1 are refused. The counts include
        // doorways from the first pass and grow with each join.
        if (cB > 2 || cA > 2 || (cA >= 2 && cB >= 2)) continue;
        join(s);
    }
}
