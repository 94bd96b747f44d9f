/*
 * Splits the map into rooms by flood filling from each unvisited floor cell, then shuffles the
 * list so that the split into two styles is random. Both results are built in locals and moved out
 * at the end, and indices into rooms refer to the shuffled order.
 */
#include "game/mapgen/map_generator_rooms_identifier.h"

#include <utility>

#include "game/mapgen/flood_fill.h"
#include "game/mapgen/store_map.h"

void MapGeneratorRoomsIdentifier::DetectRooms(const MapGrid& map, std::vector<RoomData>& rooms,
                                              RoomStyleGrid& room_styles, LevelRandom& rand) {
    const int w = map.width();
    const int h = map.height();
    Grid2D<uint8_t> visited(w, h, 0);
    RoomStyleGrid styles(w, h, 0);
    std::vector<RoomData> found;

    for (int z = 0; z < h; z++) {
        for (int x = 0; x < w; x++) {
            if (visited.at(x, z) || !IsEmpty(map.at(x, z))) continue;
            RoomData room;
            // Marking the first cell before the fill makes the callback refuse it, so it is listed
            // once.
            visited.at(x, z) = 1;
            room.RoomCells.push_back({x, z});
            FloodFill::From(w, h, {x, z}, FloodFill::kZFirst, [&](glm::ivec2 n) {
                if (visited.at(n.x, n.y) || !IsEmpty(map.at(n.x, n.y))) return false;
                visited.at(n.x, n.y) = 1;
                room.RoomCells.push_back(n);
                return true;
            });
            found.push_back(std::move(room));
        }
    }

    StoreMap::ShuffleList(found, rand);
    // An odd room goes to style 2: five rooms give two of style 1 and three of style 2, and a
    // single room gets style 2. Walls and doorways keep 0 in the style grid.
    const size_t half = found.size() / 2;
    for (size_t i = 0; i < found.size(); i++) {
        found[i].RoomStyle = i < half ? 1 : 2;
        for (glm::ivec2 c : found[i].RoomCells) styles.at(c.x, c.y) = found[i].RoomStyle;
    }
    rooms = std::move(found);
    room_styles = std::move(styles);
}
