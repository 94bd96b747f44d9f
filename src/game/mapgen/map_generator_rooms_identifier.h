#pragma once
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/room_data.h"

// Finds the rooms of the finished layout (connected floor that is neither wall nor doorway),
// shuffles them and gives the first half style 1 and the rest style 2.
class MapGeneratorRoomsIdentifier {
public:
    static void DetectRooms(const MapGrid& map, std::vector<RoomData>& rooms,
                            RoomStyleGrid& room_styles, LevelRandom& rand);
    static bool IsEmpty(const position_contents& cell) {
        return cell.obj_index != map_object::doorway && cell.obj_index != map_object::wall;
    }
};
