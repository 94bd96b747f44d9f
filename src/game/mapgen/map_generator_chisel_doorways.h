#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"

// Cuts doorways of one to three cells through the walls: a spanning tree that joins every
// room (led by a doorway on the way from the start row into the store), then extra doorways
// that make loops, without giving any room more than three from the loop pass.
class MapGeneratorChiselDoorways {
public:
    struct DoorSegment {
        int roomA = -1;
        int roomB = -1;
        std::vector<glm::ivec2> wallCells;
    };

    static void ChiselDoorways(MapGrid& map, LevelRandom& rand, const MapLevelContext& level);

    // Room numbers of this pass's own flood fill (-1 for walls); returns the room count.
    static int NumberRooms(const MapGrid& map, Grid2D<int>& roomID);
    static std::optional<DoorSegment> TryHorizontalSegment(const MapGrid& map,
                                                           const Grid2D<int>& roomID, int x, int z,
                                                           int length);
    static std::optional<DoorSegment> TryVerticalSegment(const MapGrid& map,
                                                         const Grid2D<int>& roomID, int x, int z,
                                                         int length);
    static std::vector<DoorSegment> FindCandidateSegments(const MapGrid& map,
                                                          const Grid2D<int>& roomID);
    static std::optional<DoorSegment> TryForceInitialDoorSegment(const MapGrid& map,
                                                                 const Grid2D<int>& roomID,
                                                                 const MapLevelContext& level);
};
