/*
 * Checks where the player start block and the cashier groups land on a 30 x 30 store grid, and how
 * many random draws each placement takes. Three of the tests build a second LevelRandom from the
 * generator's seed and replay its draws, so expected positions can be computed, and an equal draw
 * afterwards shows both streams at the same point. Adding, dropping or reordering a draw in a
 * generator can therefore fail these tests even when the layout is valid.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/mapgen/map_generator_cashiers.h"
#include "game/mapgen/map_generator_players.h"
#include "game/mapgen/store_map.h"

TEST(MapGeneratorPlayers, DirectionStartCellAndBlockByLevel) {
    struct Case {
        int level;
        start_direction dir;
        int bx0, bx1, bz0, bz1;  // relative to the origin where it varies
    };
    // Level 5 repeats level 1, so the direction cycles every four levels. A range of -1 to 11 is
    // added to the drawn coordinate; the other range is absolute.
    const Case cases[] = {
        {1, start_direction::forward, -1, 11, 1, 4}, {2, start_direction::down, -1, 11, 24, 27},
        {3, start_direction::left, 24, 27, -1, 11},  {4, start_direction::right, 1, 4, -1, 11},
        {5, start_direction::forward, -1, 11, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        for (int seed = 1; seed < 30; seed++) {
            MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
            LevelRandom rand(seed), ref(seed);
            MapLevelContext ctx;
            ctx.level_number = c.level;
            MapGeneratorPlayers::PlacePlayers(map, rand, ctx);
            ASSERT_EQ(ctx.start_direction_t, c.dir);
            // Next excludes its upper bound, so this is 2 to 17. The long side runs from drawn - 1
            // to drawn + 11: a draw of 2 starts it at 1 and a draw of 17 ends it at 28, inside the
            // border both times.
            const int drawn = ref.Next(2, 18);
            EXPECT_EQ(rand.Next(1 << 20), ref.Next(1 << 20)) << "exactly one draw";
            const bool alongX = c.dir == start_direction::forward || c.dir == start_direction::down;
            int bx0 = c.bx0, bx1 = c.bx1, bz0 = c.bz0, bz1 = c.bz1;
            if (alongX) {
                EXPECT_EQ(ctx.players_origin_x, drawn);
                EXPECT_EQ(ctx.players_origin_z, c.dir == start_direction::forward ? 2 : 25);
                bx0 += drawn, bx1 += drawn;
            } else {
                EXPECT_EQ(ctx.players_origin_z, drawn);
                EXPECT_EQ(ctx.players_origin_x, c.dir == start_direction::left ? 25 : 2);
                bz0 += drawn, bz1 += drawn;
            }
            int block = 0;
            for (int x = 0; x < 30; x++) {
                for (int z = 0; z < 30; z++) {
                    bool inBlock = x >= bx0 && x <= bx1 && z >= bz0 && z <= bz1;
                    block += inBlock;
                    EXPECT_EQ(map.at(x, z).obj_index == map_object::start_area, inBlock);
                }
            }
            EXPECT_EQ(block, 13 * 4);
        }
    }
}

TEST(MapGeneratorCashiers, FootprintByRotation) {
    using V = std::vector<glm::ivec2>;
    // The first square is the cashier's own cell and the others go round its 2 x 2 footprint, with
    // z stored in the vector's y. A rotation outside 0 to 3 gives the own cell alone.
    EXPECT_EQ(MapGeneratorCashiers::GetCashierBoundingSquares(5, 5, 0),
              (V{{5, 5}, {6, 5}, {6, 6}, {5, 6}}));
    EXPECT_EQ(MapGeneratorCashiers::GetCashierBoundingSquares(5, 5, 1),
              (V{{5, 5}, {6, 5}, {6, 4}, {5, 4}}));
    EXPECT_EQ(MapGeneratorCashiers::GetCashierBoundingSquares(3, 3, 2),
              (V{{3, 3}, {2, 3}, {2, 2}, {3, 2}}))
        << "rotation 2 reaches column 2, still inside the border";
    EXPECT_EQ(MapGeneratorCashiers::GetCashierBoundingSquares(5, 5, 3),
              (V{{5, 5}, {4, 5}, {4, 6}, {5, 6}}));
    EXPECT_EQ(MapGeneratorCashiers::GetCashierBoundingSquares(5, 5, 4), (V{{5, 5}}));
}

TEST(MapGeneratorCashiers, GroupsLanesAndRingOnAnOpenFloor) {
    for (int seed = 1; seed <= 300; seed++) {
        SCOPED_TRACE(seed);
        MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
        LevelRandom rand(seed);
        MapGeneratorCashiers::PlaceCashiers(map, rand);
        int mains = 0;
        for (int x = 0; x < 30; x++) {
            for (int z = 0; z < 30; z++) {
                const position_contents& c = map.at(x, z);
                if (c.obj_index != map_object::cashier) continue;
                mains++;
                // The footprint can reach one cell past the cashier and the ring one more, so a
                // cashier at 3 has its ring end at 1, and one at 26 at 28. Border walls stay whole
                // and the lookups below stay in the grid.
                EXPECT_GE(x, 3);
                EXPECT_LE(x, 26);
                EXPECT_GE(z, 3);
                EXPECT_LE(z, 26);
                auto cells = MapGeneratorCashiers::GetCashierBoundingSquares(x, z, c.obj_rotation);
                for (size_t i = 1; i < cells.size(); i++)
                    EXPECT_EQ(map.at(cells[i].x, cells[i].y),
                              position_contents(map_object::cashier_part, c.obj_rotation));
                // Ring: no bare floor touches a cashier.
                for (glm::ivec2 p : cells)
                    for (int dx = -1; dx <= 1; dx++)
                        for (int dz = -1; dz <= 1; dz++)
                            EXPECT_NE(map.at(p.x + dx, p.y + dz).obj_index, map_object::empty);
            }
        }
        // Three groups of two or three cashiers give at most 9, while the lower bound asks for a
        // single group of two.
        EXPECT_GE(mains, 2);
        EXPECT_LE(mains, 9);
        for (int i = 0; i < 30; i++) EXPECT_EQ(map.at(i, 0).obj_index, map_object::wall);
    }
}

TEST(MapGeneratorCashiers, LaneBetweenNeighboursStaysWalkable) {
    // Seeds whose first group is three cashiers along +x: the cells between them are kept clear.
    int checked = 0;
    for (int seed = 1; seed <= 400 && checked < 10; seed++) {
        LevelRandom peek(seed);
        int count = peek.Next(2, 4);
        int dir = peek.Next(0, 4);
        int rot = peek.Next(0, 4);
        if (count != 3 || dir != 0 || rot != 0) continue;
        int x = peek.Next(3, 27), z = peek.Next(3, 27);
        if (x > 20) continue;  // the third cashier must stand at x + 6 <= 26: first attempt fails
        checked++;
        MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
        LevelRandom rand(seed);
        MapGeneratorCashiers::PlaceCashiers(map, rand);
        for (int k = 0; k < 3; k++) EXPECT_EQ(map.at(x + 3 * k, z).obj_index, map_object::cashier);
        // Cashiers stand 3 apart and are 2 wide: with x = 10 they cover 10-11, 13-14 and 16-17,
        // which leaves lanes at 12 and 15.
        for (int lane : {x + 2, x + 5})
            for (int dz : {0, 1}) EXPECT_EQ(map.at(lane, z + dz).obj_index, map_object::keep_clear);
    }
    EXPECT_GT(checked, 0);
}

TEST(MapGeneratorCashiers, NoRoomMeansNoCashiersAfterAllAttempts) {
    MapGrid map(30, 30, position_contents(map_object::wall, 0));
    LevelRandom rand(9), ref(9);
    MapGeneratorCashiers::PlaceCashiers(map, rand);
    EXPECT_TRUE(map == MapGrid(30, 30, position_contents(map_object::wall, 0)));
    // Three groups of 3 draws plus 1000 attempts of 2 make 3 x 2003 = 6009. The range passed here
    // does not have to match the generator's, because the test counts on Next advancing the stream
    // equally for small ranges.
    for (int i = 0; i < 3 * (3 + 2 * 1000); i++) ref.Next(0, 5);
    EXPECT_EQ(rand.Next(1 << 30), ref.Next(1 << 30)) << "three draws and 2 x 1000 per group";
}
