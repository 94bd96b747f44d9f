#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/room_data.h"

// Lines the walls of every room with displays, backs to the wall, in a repeating pattern per
// room style, keeping the cell in front of each display clear.
class MapGeneratorSideDisplays {
public:
    struct EdgeCandidate {
        glm::ivec2 cell{0};
        int fillRot = -1;
        int fill_collider_x = 0;
        int fill_collider_y = 0;
    };
    struct FillRotation {
        int rotation = -1;  // -1: no display fits here
        int front_dx = 0;
        int front_dz = 0;
    };
    struct IntArrayComparer {
        bool operator()(const std::vector<int>& a, const std::vector<int>& b) const {
            return a == b;
        }
        size_t operator()(const std::vector<int>& a) const;
    };

    static void GenerateSideDisplays(MapGrid& map, const std::vector<RoomData>& rooms,
                                     const RoomStyleGrid& room_styles, LevelRandom& rand);
    static std::vector<int> GenerateRandomPattern(LevelRandom& rand);
    static std::vector<int> GeneratePattern2(LevelRandom& rand);
    static std::vector<int> GeneratePattern3(LevelRandom& rand);
    static std::vector<int> GeneratePattern4(LevelRandom& rand);
    static std::vector<int> GeneratePattern5(LevelRandom& rand);
    static std::pair<int, int> PickTwoDistinct(LevelRandom& rand);
    static bool PatternsAreEqual(const std::vector<int>& p1, const std::vector<int>& p2) {
        return p1 == p2;
    }
    static std::vector<glm::ivec2> ComputePerimeterCells(const MapGrid& map,
                                                         const std::vector<glm::ivec2>& roomCells);
    static FillRotation GetFillRotation(const MapGrid& map, int x, int z);
    static std::vector<std::vector<EdgeCandidate>> GroupIntoEdges(
        const std::vector<EdgeCandidate>& candidates);
    // Edges lined out of `edges` at this coverage: single-precision product, halves to even.
    static int EdgesToLine(int edges, float coverage);
    static void ApplyPerimeterWithCoverage(MapGrid& map, const std::vector<glm::ivec2>& perimeter,
                                           const std::vector<int>& pattern, float coverage,
                                           LevelRandom& rand);

    static constexpr glm::ivec2 directions[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
};
