/*
 * Tests the checks that accept or reject a finished store: enough of the free floor must be
 * reachable from the players' start, and there must be at least 70 shelves. The grids are built
 * with exact cell counts, so each limit is tried on both sides.
 */
#include "game/mapgen/map_generator_detect_errors.h"

#include <gtest/gtest.h>

namespace {
// All walls; `reachable` free cells in a path from (1, 1) and `isolated` free cells that no
// path reaches.
MapGrid Store(int reachable, int isolated) {
    MapGrid map(30, 30, position_contents(map_object::wall, 0));
    int placed = 0;
    // The path snakes through the odd rows, left to right at z = 1 and back at z = 3. At the end
    // of a row one cell at z + 1 links to the next, so a full row uses 28 + 1 = 29 cells. The link
    // is added only if another cell must follow.
    for (int z = 1; z < 29 && placed < reachable; z += 2) {
        for (int i = 1; i < 29 && placed < reachable; i++, placed++) {
            int x = (z / 2) % 2 == 0 ? i : 29 - i;
            map.at(x, z) = position_contents(map_object::keep_clear, 0);
            if (i == 28 && placed + 1 < reachable) {
                map.at(x, z + 1) = position_contents(map_object::empty, 0);
                placed++;
            }
        }
    }
    // Odd columns keep these cells from touching each other, and starting at z = 28 keeps them
    // away from the path for the counts used here.
    for (int i = 0; i < isolated; i++)
        map.at(1 + 2 * (i % 14), 28 - (i / 14) * 2) = position_contents(15, 0);
    return map;
}
}  // namespace

TEST(MapGeneratorDetectErrors, ReachabilityThreshold) {
    struct Case {
        int reachable, isolated;
        bool ok;
    };
    const Case cases[] = {
        {95, 5, true},  {94, 6, false},  // 100 free cells need 95
        {96, 5, true},  {95, 6, false},  // 101 need 96
        {20, 1, true},  {19, 2, false},  // ceil(19.95) = 20
        {300, 0, true},
    };
    MapLevelContext ctx;
    ctx.players_origin_x = 1;
    ctx.players_origin_z = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reachable) + " + " + std::to_string(c.isolated));
        MapGrid map = Store(c.reachable, c.isolated);
        ASSERT_EQ(MapGeneratorDetectErrors::CountFreeCells(map), c.reachable + c.isolated);
        ASSERT_EQ(MapGeneratorDetectErrors::CountReachableCells(map, 1, 1), c.reachable);
        EXPECT_EQ(MapGeneratorDetectErrors::CanTraverseMap(map, ctx), c.ok);
    }
    EXPECT_EQ(MapGeneratorDetectErrors::RequiredReachable(100), 95);
    EXPECT_EQ(MapGeneratorDetectErrors::RequiredReachable(101), 96);
    EXPECT_EQ(MapGeneratorDetectErrors::RequiredReachable(0), 0);
}

TEST(MapGeneratorDetectErrors, StartCellCountsWithoutATest) {
    MapGrid map(30, 30, position_contents(map_object::wall, 0));
    map.at(5, 6) = position_contents(map_object::empty, 0);
    // The start is counted before its contents are looked at: here the wall itself plus the free
    // cell at (5, 6).
    EXPECT_EQ(MapGeneratorDetectErrors::CountReachableCells(map, 5, 5), 2) << "a wall start counts";
    EXPECT_EQ(MapGeneratorDetectErrors::CountReachableCells(map, -3, 40), 1) << "even outside";
    EXPECT_EQ(MapGeneratorDetectErrors::CountReachableCells(map, 5, 6), 1);
}

TEST(MapGeneratorDetectErrors, ShelfCount) {
    for (int shelves : {69, 70}) {
        MapGrid map(30, 30);
        for (int i = 0; i < shelves; i++)
            map.at(i % 30, i / 30) = position_contents(
                i % 2 ? map_object::shelf_one_tone : map_object::shelf_two_tone, 0);
        // With 69 shelves, a wall unit counted by mistake would reach 70 and pass.
        map.at(20, 20) = position_contents(map_object::wall_unit, 0);
        EXPECT_EQ(MapGeneratorDetectErrors::SufficientShelves(map), shelves == 70) << shelves;
    }
}
