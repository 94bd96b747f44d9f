/*
 * Checks how the boss level's difficulty scaling and cell picking behave, on hand-made 30 by 30
 * grids and with fixed seeds. The pickers take a grid and a LevelRandom, so each test builds a
 * grid, runs a pick and looks at the cells it returns. Several tests then draw once more from the
 * same generator and compare with a fresh one, which pins how many draws the pick used. That
 * number matters because whatever draws next from a shared generator would otherwise change for
 * the same seed.
 */
#include "game/boss/boss_placement.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/level/level_random.h"

namespace {

MapGrid Filled(int32_t index) {
    return MapGrid(30, 30, position_contents(index, 0));
}

void Set(MapGrid& m, int x, int z, int32_t index) {
    m.at(x, z) = position_contents(index, 0);
}

// The generator advanced by `draws` draws, to compare with one that placed something.
int32_t NextAfter(int seed, int draws) {
    LevelRandom r(seed);
    // The comparison relies on a draw advancing the generator equally whatever bound it is given,
    // since the code under test may use other bounds than 1000.
    for (int i = 0; i < draws; i++) r.Next(1000);
    return r.Next(1000);
}

TEST(BossPlacement, DifficultyScalesSpeedRangeAndMinionCount) {
    struct Case {
        difficulty d;
        float speed, range;
        int minions_of_10;
    };
    // Base values are speed 5, range 2 and 10 minions, so easy gives 5 * 0.8 = 4 and 2 * 0.94 =
    // 1.88. A value outside the named difficulties leaves all three unscaled.
    const Case cases[] = {{difficulty::easy, 4.0f, 1.88f, 8},
                          {difficulty::normal, 5.0f, 2.0f, 10},
                          {difficulty::hard, 6.25f, 2.2f, 11},
                          {difficulty::very_hard, 6.25f, 2.2f, 13},
                          {difficulty::extremely_hard, 6.25f, 2.2f, 14},
                          {static_cast<difficulty>(9), 5.0f, 2.0f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.d));
        EXPECT_FLOAT_EQ(BossPlacement::ScaledMoveSpeed(c.d, 5.0f), c.speed);
        EXPECT_FLOAT_EQ(BossPlacement::ScaledGrabRange(c.d, 2.0f), c.range);
        EXPECT_EQ(BossPlacement::ScaledMinionCount(c.d, 10), c.minions_of_10);
    }
    // The scaled count is cut, not rounded: 0.8 of one minion becomes 0. PickMinionCells has to
    // cope with that 0.
    EXPECT_EQ(BossPlacement::ScaledMinionCount(difficulty::easy, 1), 0);
}

TEST(BossPlacement, OpenCells) {
    for (int32_t i = 0; i <= 18; i++)
        EXPECT_EQ(BossPlacement::IsOpen(i), i == 0 || (i >= 8 && i <= 11)) << i;
}

TEST(BossPlacement, PlayerSpawnAlongTheStartRow) {
    // The spawn lies 5 cells along the row: forward and down add to x (3 + 5 = 8), left and right
    // add to z (4 + 5 = 9). An unknown direction gives the origin.
    EXPECT_EQ(BossPlacement::PlayerSpawn(start_direction::forward, 3, 4), glm::vec3(8, 0, 4));
    EXPECT_EQ(BossPlacement::PlayerSpawn(start_direction::down, 3, 4), glm::vec3(8, 0, 4));
    EXPECT_EQ(BossPlacement::PlayerSpawn(start_direction::left, 3, 4), glm::vec3(3, 0, 9));
    EXPECT_EQ(BossPlacement::PlayerSpawn(start_direction::right, 3, 4), glm::vec3(3, 0, 9));
    EXPECT_EQ(BossPlacement::PlayerSpawn(static_cast<start_direction>(7), 3, 4), glm::vec3(0));
}

TEST(BossPlacement, BigBossFarFromSpawnWithRoomAround) {
    const MapGrid open = Filled(map_object::empty);
    for (int seed = 1; seed <= 40; seed++) {
        LevelRandom rand(seed);
        // With 2.9 rounded up to 3, a cell such as (17, 3) would be wrongly turned down: it is 14
        // away from (3, 3) but more than 15 from (2, 2).
        const auto cell = BossPlacement::PickBigBossCell(open, {2.9f, 0, 2.9f}, 15, rand);
        ASSERT_TRUE(cell);
        // The spawn is cut to (2, 2); the whole ring of neighbours lies inside the grid.
        EXPECT_GE((cell->x - 2) * (cell->x - 2) + (cell->y - 2) * (cell->y - 2), 225);
        EXPECT_TRUE(cell->x > 0 && cell->y > 0 && cell->x < 29 && cell->y < 29);
        EXPECT_EQ(rand.Next(1000), NextAfter(seed, 1)) << "one draw only";
    }
}

TEST(BossPlacement, BigBossFallbacks) {
    // No open cell 15 away: anywhere open, even next to the spawn.
    MapGrid near_only = Filled(map_object::wall);
    Set(near_only, 5, 5, map_object::empty);
    Set(near_only, 6, 5, map_object::doorway);
    LevelRandom r1(3);
    auto cell = BossPlacement::PickBigBossCell(near_only, {5, 0, 6}, 15, r1);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(*cell == glm::ivec2(5, 5) || *cell == glm::ivec2(6, 5));

    // The only far cells touch walls: one of them is used.
    MapGrid cramped = Filled(map_object::shelf_one_tone);
    // From the spawn at (0, 0), column 0 is far enough from z = 15 on (0 + 225), but those cells
    // have the grid's edge on one side and shelves on the other. The distance must still hold when
    // the free ring cannot.
    for (int z = 0; z < 30; z++) Set(cramped, 0, z, map_object::empty);
    Set(cramped, 28, 28, map_object::keep_clear);
    LevelRandom r2(4);
    cell = BossPlacement::PickBigBossCell(cramped, {0, 0, 0}, 15, r2);
    ASSERT_TRUE(cell);
    const int d2 = cell->x * cell->x + cell->y * cell->y;
    EXPECT_GE(d2, 225);

    // Posters and the start area are not open; nothing placed, logged.
    MapGrid none = Filled(map_object::start_area);
    Set(none, 3, 3, map_object::wall_poster);
    hw::log::Capture logs;
    LevelRandom r3(5);
    EXPECT_FALSE(BossPlacement::PickBigBossCell(none, {0, 0, 0}, 15, r3));
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning,
                              "PlaceBoss: no empty tiles at all to place Mega Karen."));
}

TEST(BossPlacement, MinionsSpacedAtLeastTwoCellsApart) {
    MapGrid map = Filled(map_object::empty);
    for (int x = 0; x < 30; x++) Set(map, x, 0, map_object::start_area);
    int free_cells = 30 * 29;
    // 400 cannot fit: two cells in one 2 by 2 block are too close, and 15 * 15 = 225 such blocks
    // cover the 30 by 29 free cells. The size is therefore checked only for the small counts.
    for (int n : {1, 5, 14, 400}) {
        LevelRandom rand(9);
        const auto cells = BossPlacement::PickMinionCells(map, n, rand);
        // The shuffle covers all 870 free cells whatever count is asked, so it takes 869 draws for
        // 1 minion as for 400.
        EXPECT_EQ(rand.Next(1000), NextAfter(9, free_cells - 1)) << "count - 1 shuffle draws";
        if (n < 100) {
            EXPECT_EQ(static_cast<int>(cells.size()), n);
        }
        for (size_t i = 0; i < cells.size(); i++) {
            EXPECT_NE(cells[i].y, 0) << "never on the start area";
            for (size_t j = i + 1; j < cells.size(); j++) {
                const glm::ivec2 d = cells[i] - cells[j];
                // Compares squared distances: a diagonal neighbour gives 1 + 1 = 2 and fails, two
                // cells straight along a row give 4 and pass.
                EXPECT_GE(d.x * d.x + d.y * d.y, 4);
            }
        }
    }
    // A count scaled to 0 still places one.
    LevelRandom rand(2);
    EXPECT_EQ(BossPlacement::PickMinionCells(map, 0, rand).size(), 1u);
    // The same seed, the same cells.
    LevelRandom a(7), b(7);
    EXPECT_EQ(BossPlacement::PickMinionCells(map, 12, a),
              BossPlacement::PickMinionCells(map, 12, b));

    hw::log::Capture logs;
    LevelRandom r(1);
    EXPECT_TRUE(BossPlacement::PickMinionCells(Filled(map_object::wall), 3, r).empty());
    EXPECT_TRUE(logs.contains("PlaceManyMinions: no empty tiles to place minions."));
}

}  // namespace
