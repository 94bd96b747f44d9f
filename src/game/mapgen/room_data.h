#pragma once
#include <glm/vec2.hpp>
#include <vector>

// One room of the finished map: its cells (x, z) in discovery order and its style (1 or 2).
struct RoomData {
    std::vector<glm::ivec2> RoomCells;
    int RoomStyle = 0;
};
