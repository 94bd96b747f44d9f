/*
 * Places posters by testing a footprint of cells around each room cell and drawing one of the
 * spots that pass. PlacePosters leaves out the room holding the start cell, then hands the
 * remaining room indices to TryPlacePosterOfPreferredTypeAmongRooms and drops a room once it has a
 * poster. That method shuffles the indices and tries both floor sizes, then the walls, of one room
 * before it moves to the next. The rooms, the start cell in level and the objects on the map must
 * be settled beforehand, since the checks read the map as it stands.
 */
#include "game/mapgen/map_generator_posters.h"

#include <algorithm>

namespace {
// Both ends of the ranges are included, so -1 to 2 gives four columns. Offsets are relative to the
// poster's own cell and hold z in their y component.
std::vector<glm::ivec2> Block(int dx0, int dx1, int dz0, int dz1) {
    std::vector<glm::ivec2> offsets;
    for (int dx = dx0; dx <= dx1; dx++)
        for (int dz = dz0; dz <= dz1; dz++) offsets.push_back({dx, dz});
    return offsets;
}

// The bounds test comes first, so at() is not reached for a cell off the grid, and a footprint
// hanging over the map edge fails like a blocked one.
bool ClearAt(const MapGrid& map, int x, int z) {
    return map.inside(x, z) && MapGeneratorPosters::IsEmpty(map.at(x, z));
}
}  // namespace

const std::vector<glm::ivec2>& MapGeneratorPosters::FloorOffsets() {
    // The poster's cell is not the centre of its block: a poster at (10, 10) needs x 9 to 12 and z
    // 8 to 11 clear.
    static const std::vector<glm::ivec2> offsets = Block(-1, 2, -2, 1);
    return offsets;
}

const std::vector<glm::ivec2>& MapGeneratorPosters::JumboOffsets() {
    static const std::vector<glm::ivec2> offsets = Block(-1, 3, -3, 1);
    return offsets;
}

// Marked floor such as start_area, keep_clear and doorway counts as empty, so a footprint may
// reach over it. Walls and posters fall to the default and block.
bool MapGeneratorPosters::IsEmpty(const position_contents& cell) {
    switch (cell.obj_index) {
        case map_object::empty:
        case map_object::keep_clear:
        case map_object::doorway:
        case map_object::display_area_1:
        case map_object::display_area_2:
        case map_object::start_area:
            return true;
        default:
            return false;
    }
}

bool MapGeneratorPosters::IsValidFloorPlacement(int x, int z, const MapGrid& map,
                                                std::span<const glm::ivec2> offsets) {
    for (glm::ivec2 o : offsets)
        if (!ClearAt(map, x + o.x, z + o.y)) return false;
    return true;
}

std::vector<glm::ivec2> MapGeneratorPosters::GetValidFloorSpotsInRoom(
    const RoomData& room, const MapGrid& map, std::span<const glm::ivec2> offsets) {
    std::vector<glm::ivec2> spots;
    for (glm::ivec2 c : room.RoomCells)
        if (IsValidFloorPlacement(c.x, c.y, map, offsets)) spots.push_back(c);
    return spots;
}

// A wall on one side demands clear cells on the other three, so a corner cell gives no spot and a
// cell is listed at most once.
std::vector<glm::ivec3> MapGeneratorPosters::GetValidWallSpotsInRoom(const RoomData& room,
                                                                     const MapGrid& map) {
    std::vector<glm::ivec3> spots;
    auto allClear = [&](std::initializer_list<glm::ivec2> cells) {
        return std::all_of(cells.begin(), cells.end(),
                           [&](glm::ivec2 c) { return ClearAt(map, c.x, c.y); });
    };
    for (glm::ivec2 c : room.RoomCells) {
        const int x = c.x, z = c.y;
        // A wall below the cell (x, z - 1) never carries a poster.
        if (HoldsIndex(map, x, z + 1, map_object::wall) &&
            allClear({{x, z}, {x, z - 1}, {x + 1, z}, {x - 1, z}}))
            spots.push_back({x, z, 1});
        if (HoldsIndex(map, x - 1, z, map_object::wall) &&
            allClear({{x, z}, {x + 1, z}, {x, z + 1}, {x, z - 1}}))
            spots.push_back({x, z, 0});
        if (HoldsIndex(map, x + 1, z, map_object::wall) &&
            allClear({{x, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}}))
            spots.push_back({x, z, 2});
    }
    return spots;
}

std::optional<int> MapGeneratorPosters::FindRoomContaining(const std::vector<RoomData>& rooms,
                                                           int x, int z) {
    for (size_t i = 0; i < rooms.size(); i++)
        for (glm::ivec2 c : rooms[i].RoomCells)
            if (c.x == x && c.y == z) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> MapGeneratorPosters::TryPlacePosterOfPreferredTypeAmongRooms(
    MapGrid& map, const std::vector<RoomData>& rooms, std::vector<int>& candidates,
    LevelRandom& rand) {
    // Shuffles from the back with one draw fewer than there are candidates: four rooms draw
    // Next(4), Next(3) and Next(2). Adding or dropping a draw shifts everything taken from rand
    // afterwards.
    for (int32_t n = static_cast<int32_t>(candidates.size()); n > 1;) {
        int32_t k = rand.Next(n);
        n--;
        std::swap(candidates[n], candidates[k]);
    }
    // Room order outranks poster size: an early room with wall space alone wins over a later one
    // with a clear 5 x 5 block.
    for (int r : candidates) {
        const RoomData& room = rooms[r];
        auto spots = GetValidFloorSpotsInRoom(room, map, JumboOffsets());
        if (!spots.empty()) {
            glm::ivec2 s = spots[rand.Next(static_cast<int32_t>(spots.size()))];
            map.at(s.x, s.y) = position_contents(map_object::jumbo_poster, 0);
            return r;
        }
        spots = GetValidFloorSpotsInRoom(room, map, FloorOffsets());
        if (!spots.empty()) {
            glm::ivec2 s = spots[rand.Next(static_cast<int32_t>(spots.size()))];
            map.at(s.x, s.y) = position_contents(map_object::floor_poster, 0);
            return r;
        }
        auto wallSpots = GetValidWallSpotsInRoom(room, map);
        if (!wallSpots.empty()) {
            glm::ivec3 s = wallSpots[rand.Next(static_cast<int32_t>(wallSpots.size()))];
            map.at(s.x, s.y) =
                position_contents(map_object::wall_poster, static_cast<uint8_t>(s.z));
            return r;
        }
    }
    return std::nullopt;
}

void MapGeneratorPosters::PlacePosters(MapGrid& map, const std::vector<RoomData>& rooms,
                                       const RoomStyleGrid&, LevelRandom& rand,
                                       const MapLevelContext& level) {
    // When no room holds the start cell this is nullopt, and all rooms become candidates.
    const std::optional<int> startRoom =
        FindRoomContaining(rooms, level.players_origin_x, level.players_origin_z);
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(rooms.size()); i++)
        if (!startRoom || i != *startRoom) candidates.push_back(i);
    for (int placed = 0; placed < max_posters && !candidates.empty(); placed++) {
        std::optional<int> r =
            TryPlacePosterOfPreferredTypeAmongRooms(map, rooms, candidates, rand);
        // The call has just tried all remaining rooms without changing the map, so another round
        // would fail too.
        if (!r) return;
        std::erase(candidates, *r);
    }
}
