#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"
#include "game/mapgen/room_data.h"

// Puts up to three posters into rooms other than the start room: a jumbo standing poster
// where a 5 x 5 block is clear, else a standing poster (4 x 4), else one on a wall.
class MapGeneratorPosters {
public:
    static void PlacePosters(MapGrid& map, const std::vector<RoomData>& rooms,
                             const RoomStyleGrid& room_styles, LevelRandom& rand,
                             const MapLevelContext& level);
    // Shuffles candidateRooms (room indices) in place; returns the room that got a poster.
    static std::optional<int> TryPlacePosterOfPreferredTypeAmongRooms(
        MapGrid& map, const std::vector<RoomData>& rooms, std::vector<int>& candidateRooms,
        LevelRandom& rand);
    static std::vector<glm::ivec2> GetValidFloorSpotsInRoom(const RoomData& room,
                                                            const MapGrid& map,
                                                            std::span<const glm::ivec2> offsets);
    static bool IsValidFloorPlacement(int x, int z, const MapGrid& map,
                                      std::span<const glm::ivec2> offsets);
    // (x, z, rotation) of every wall spot.
    static std::vector<glm::ivec3> GetValidWallSpotsInRoom(const RoomData& room,
                                                           const MapGrid& map);
    static std::optional<int> FindRoomContaining(const std::vector<RoomData>& rooms, int x, int z);
    static bool IsEmpty(const position_contents& cell);

    static const std::vector<glm::ivec2>& FloorOffsets();
    static const std::vector<glm::ivec2>& JumboOffsets();

    static constexpr int max_posters = 3;
};
