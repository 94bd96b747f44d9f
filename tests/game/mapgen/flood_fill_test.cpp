#include "game/mapgen/flood_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cells join breadth first in the order of the steps, never twice, never outside the grid and
// never through a refused cell.
TEST(FloodFill, JoinsCellsBreadthFirstInTheOrderOfTheSteps) {
    struct Case {
        const char* name;
        FloodFill::Steps steps;
        glm::ivec2 start;
        std::vector<glm::ivec2> joined;
    };
    // A 3x2 grid with (1, 1) refused.
    const Case cases[] = {
        {"z first", FloodFill::kZFirst, {0, 0}, {{0, 1}, {1, 0}, {2, 0}, {2, 1}}},
        {"x first", FloodFill::kXFirst, {0, 0}, {{1, 0}, {0, 1}, {2, 0}, {2, 1}}},
        {"from the middle", FloodFill::kXFirst, {1, 0}, {{2, 0}, {0, 0}, {2, 1}, {0, 1}}},
        {"start outside", FloodFill::kZFirst, {-1, 0}, {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        bool taken[3][2] = {};
        if (c.start.x >= 0) taken[c.start.x][c.start.y] = true;
        std::vector<glm::ivec2> joined;
        FloodFill::From(3, 2, c.start, c.steps, [&](glm::ivec2 n) {
            EXPECT_TRUE(n.x >= 0 && n.x < 3 && n.y >= 0 && n.y < 2) << c.name;
            if (taken[n.x][n.y] || (n.x == 1 && n.y == 1)) return false;
            taken[n.x][n.y] = true;
            joined.push_back(n);
            return true;
        });
        EXPECT_EQ(joined, c.joined) << c.name;
    }
}

}  // namespace
