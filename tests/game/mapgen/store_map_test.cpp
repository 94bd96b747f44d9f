/*
 * Checks the store after its scenery exists: how many rolls go on the shelves, how many are
 * golden, which cells are free, and what is near or drawn at a position. The roll tests fill a
 * bordered store with a known number of shelves and run PlaceRolls, which lists positions and then
 * draws from the level's random source. Because later steps use the same source, some tests replay
 * the expected draws on a second source with the same seed and compare the next number.
 */
#include "game/mapgen/store_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace {
// A bordered store with `shelves` one-tone shelves in the first columns of the inside.
StoreMap StoreWithShelves(int shelves) {
    StoreMap store;
    store.scenery = StoreMap::CreateBorderWallsAndEmptySpace();
    // The inside is 28 x 28, filled one column at a time: shelf 27 lands on (1, 28), shelf 28 on
    // (2, 1) and shelf 99 on (4, 16).
    for (int i = 0; i < shelves; i++)
        store.scenery.at(1 + i / 28, 1 + i % 28) = position_contents(map_object::shelf_one_tone, 2);
    return store;
}

MapLevelContext Level(int level, difficulty d = difficulty::easy) {
    MapLevelContext ctx;
    ctx.level_number = level;
    ctx.store_difficulty = d;
    return ctx;
}
}  // namespace

TEST(StoreMapRolls, ShareOfShelvesRequiredRollsAndGold) {
    struct Case {
        int level;
        difficulty d;
        int shelves;
        int rolls;
        int required;
        int gold;
    };
    // The roll count is a share of the shelves that shrinks with difficulty: 50 of 100 at easy, 35
    // at very_hard, and 30.3 rounded to 30 for 101 shelves at extremely_hard. The required amount
    // grows per roll, from 120 / 50 = 2.4 at easy to 288 / 30 = 9.6. The later two calls take the
    // roll count from the table, so a wrong RollCount does not spread to them.
    const Case cases[] = {
        {2, difficulty::easy, 100, 50, 120, 8},  // 0.15f x 50 lies just above 7.5
        {2, difficulty::easy, 60, 30, 72, 4},    // 4.5 exactly: halves to even
        {2, difficulty::easy, 20, 10, 24, 2},    // 1.5 goes to 2
        {3, difficulty::normal, 100, 40, 192, 4},
        {6, difficulty::hard, 100, 40, 288, 0},
        {20, difficulty::very_hard, 100, 35, 294, 0},
        {70, difficulty::extremely_hard, 101, 30, 288, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shelves);
        EXPECT_EQ(StoreMap::RollCount(c.d, c.shelves), c.rolls);
        EXPECT_EQ(StoreMap::CollectRequired(c.d, c.rolls), c.required);
        EXPECT_EQ(StoreMap::GoldCount(c.level, c.rolls), c.gold);
    }
}

TEST(StoreMapRolls, GoldFractionByLevel) {
    // Level 1 has no share of gold. From level 2 it falls by 0.0375 a level, 0.15 then 0.1125 then
    // 0.075, and stays at 0 from level 6. Levels of 0 and below get the same share as level 2.
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(1), 0.0f);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(2), 0.15f);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(0), 0.15f);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(-4), 0.15f);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(3), 0.1125f);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(4), 0.075f);
    EXPECT_NEAR(StoreMap::GetGoldFraction(5), 0.0375f, 1e-7);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(6), 0.0f);
    EXPECT_FLOAT_EQ(StoreMap::GetGoldFraction(200), 0.0f);
}

TEST(StoreMapRolls, PlaceRollsExampleStore) {
    hw::log::Capture capture;
    StoreMap store = StoreWithShelves(100);
    LevelRandom rand(5);
    store.PlaceRolls(rand, Level(2));
    EXPECT_EQ(store.collect_required, 120);
    ASSERT_EQ(store.placed_rolls.size(), 50u);
    int gold = 0;
    for (size_t i = 0; i < store.placed_rolls.size(); i++) {
        const RollSpot& r = store.placed_rolls[i];
        // Being golden depends on the place in the list, so code that reorders placed_rolls would
        // break this.
        EXPECT_EQ(r.is_gold, i < 8) << "golden packs lead the list";
        gold += r.is_gold;
        // A roll takes over the index and rotation of its shelf, and its position leads back to
        // that shelf's cell.
        EXPECT_EQ(r.obj_index, map_object::shelf_one_tone);
        EXPECT_EQ(r.obj_rotation, 2);
        EXPECT_EQ(store.scenery.at(static_cast<int>(r.position.x), static_cast<int>(r.position.z))
                      .obj_index,
                  map_object::shelf_one_tone);
    }
    EXPECT_EQ(gold, 8);
    EXPECT_TRUE(capture.contains("placed 50 rolls (8 gold)"));
    // 784 inside cells minus 100 shelves leaves 684. The border walls are not listed as empty.
    EXPECT_EQ(store.empty_spaces.size(), 28u * 28u - 100u);
}

// The draws PlaceRolls must make: shuffle, optional chance draws, shuffle.
TEST(StoreMapRolls, DrawsOnTheLevelRandomSource) {
    // The levels take different paths: 14 may draw for a chance of gold, 16 never does, and at
    // level 2 the share 0.15 x 5 = 0.75 already rounds to one golden pack, so no chance draw is
    // made.
    for (int level : {14, 16, 2}) {
        for (int seed = 1; seed <= 40; seed++) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            StoreMap store =
                StoreWithShelves(10);  // R = 5, level 14/16 give G = 0 before the chance
            LevelRandom rand(seed);
            store.PlaceRolls(rand, Level(level));

            LevelRandom ref(seed);
            // The values do not matter, only the length: a shuffle of ten items makes nine draws.
            std::vector<int> list(10);
            StoreMap::ShuffleList(list, ref);
            int expectedGold = StoreMap::GoldCount(level, 5);
            // The order of the conditions matters: NextDouble runs only when there is no gold yet
            // and the level is at most 14. The second draw happens only after the first succeeds.
            // The limit is the float 0.2f widened to double, which is not exactly the double 0.2.
            if (expectedGold == 0 && level <= 14 && ref.NextDouble() < static_cast<double>(0.2f))
                expectedGold = ref.NextDouble() < 0.5 ? 1 : 2;
            std::vector<int> kept(5);
            StoreMap::ShuffleList(kept, ref);
            // The wide range makes it unlikely that two sources out of step give the same number
            // by chance.
            EXPECT_EQ(rand.Next(1 << 30), ref.Next(1 << 30));

            int gold = 0;
            for (const RollSpot& r : store.placed_rolls) gold += r.is_gold;
            EXPECT_EQ(gold, expectedGold);
            if (level == 16) {
                EXPECT_EQ(gold, 0);
            }
        }
    }
}

TEST(StoreMapRolls, NoShelfRollsMeansNoGoldenPackOutOfNothing) {
    // One shelf at easy gives R = 0; a chance draw may still ask for golden packs.
    for (int seed = 1; seed <= 60; seed++) {
        // One shelf at easy gives 0.5, which rounds to 0 rolls. Level 1 has no gold share, so the
        // chance draw does happen, and trying 60 seeds lets it succeed in some of them.
        StoreMap store = StoreWithShelves(1);
        LevelRandom rand(seed);
        store.PlaceRolls(rand, Level(1));
        EXPECT_TRUE(store.placed_rolls.empty());
        EXPECT_EQ(store.collect_required, 0);
    }
}

TEST(StoreMapRolls, DevelopmentStartListsPositionsButPlacesNoRolls) {
    StoreMap store = StoreWithShelves(100);
    // Both the cashier and its part are listed as cashier positions. These cells lie clear of the
    // shelves, which end in column 4.
    store.scenery.at(10, 10) = position_contents(map_object::cashier, 0);
    store.scenery.at(11, 10) = position_contents(map_object::cashier_part, 0);
    // A marker value: PlaceRolls must leave it alone on this path, and it must not touch the
    // random source either.
    store.collect_required = 7;
    MapLevelContext ctx = Level(2);
    ctx.launched_from_menu = false;
    LevelRandom rand(1), untouched(1);
    store.PlaceRolls(rand, ctx);
    EXPECT_TRUE(store.placed_rolls.empty());
    EXPECT_EQ(store.collect_required, 7);
    EXPECT_EQ(store.cashier_positions.size(), 2u);
    EXPECT_EQ(rand.Next(1000), untouched.Next(1000));
}

TEST(StoreMapGrid, FreeCellsAndMapEmptyAt) {
    StoreMap store;
    // A position is turned into a cell by adding 0.5 and cutting toward zero: 7.6 gives 8, 7.4
    // gives 7, -0.9 gives -0.4 and so 0, and -1.6 gives -1.1 and so -1, which is outside.
    store.scenery.at(4, 8) = position_contents(map_object::shelf_two_tone, 0);
    EXPECT_FALSE(store.map_empty_at({4.4f, 0.0f, 7.6f})) << "reads cell (4, 8)";
    EXPECT_TRUE(store.map_empty_at({4.4f, 0.0f, 7.4f}));
    EXPECT_TRUE(store.map_empty_at({-0.9f, 0.0f, 0.0f})) << "truncation toward zero reads cell 0";
    EXPECT_FALSE(store.map_empty_at({-1.6f, 0.0f, 0.0f})) << "outside the grid is never free";
    EXPECT_FALSE(store.map_empty_at({30.0f, 0.0f, 3.0f}));
    // NaN and huge values have to be caught before the conversion, since turning a float that does
    // not fit into an int is undefined in C++.
    EXPECT_FALSE(store.map_empty_at({std::nanf(""), 0.0f, 3.0f}));
    EXPECT_FALSE(store.map_empty_at({1e30f, 0.0f, 3.0f}));

    for (int32_t i = -1; i <= 20; i++) {
        // Besides empty cells, indices 8 to 15 count as free. Both ways of asking must agree,
        // including for numbers below and above the known range.
        bool free = i == 0 || (i >= 8 && i <= 15);
        EXPECT_EQ(IsFreeIndex(i), free) << i;
        store.scenery.at(2, 2) = position_contents(i, 0);
        EXPECT_EQ(store.map_empty_at({2.0f, 0.0f, 2.0f}), free) << i;
    }
}

TEST(StoreMapGrid, DrawnClearOfBlockedCells) {
    StoreMap store = StoreWithShelves(0);
    store.scenery.at(4, 8) = position_contents(map_object::shelf_two_tone, 0);
    store.scenery.at(6, 12) = position_contents(map_object::wall, 0);
    store.scenery.at(8, 12) = position_contents(map_object::wall, 0);
    struct Case {
        const char* what;
        glm::vec3 at;
        float half;
        glm::vec3 drawn;
    };
    // A cell reaches 0.5 to each side of its centre. The shelf at z = 8 starts at 7.5, so a thing
    // of half size 0.3 may go no further than 7.2, and the outer wall ends at 0.5, which keeps x
    // at 0.8 or more. Between the walls at x = 6 and x = 8 the gap is 1 wide, too narrow for 1.2,
    // so the thing is centred at 7.
    const Case cases[] = {
        {"open floor", {10.3f, 1.5f, 10.4f}, 0.3f, {10.3f, 1.5f, 10.4f}},
        {"slid against a shelf ahead", {4.0f, 2.0f, 7.45f}, 0.3f, {4.0f, 2.0f, 7.2f}},
        {"against the shelf but clear of it", {4.1f, 0.0f, 7.1f}, 0.3f, {4.1f, 0.0f, 7.1f}},
        {"against the outer wall on the left", {0.7f, 0.0f, 5.0f}, 0.3f, {0.8f, 0.0f, 5.0f}},
        {"in a corner", {0.6f, 0.0f, 0.7f}, 0.3f, {0.8f, 0.0f, 0.8f}},
        {"a gap narrower than the thing: its middle",
         {7.2f, 0.0f, 12.1f},
         0.6f,
         {7.0f, 0.0f, 12.1f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 d = store.DrawnClearOfBlockedCells(c.at, c.half);
        EXPECT_NEAR(d.x, c.drawn.x, 1e-5f) << c.what;
        // Height is compared exactly because it must pass through untouched.
        EXPECT_EQ(d.y, c.drawn.y) << c.what;
        EXPECT_NEAR(d.z, c.drawn.z, 1e-5f) << c.what;
    }
}

TEST(StoreMapGrid, CashierReachIsStrictlyBelowTwo) {
    StoreMap store;
    store.cashier_positions = {{10, 0, 10}, {11, 0, 10}, {5, 0, 5}};
    // The result is an index into cashier_positions. From (12.5, 10) the first cashier is 2.5 away
    // and the second 1.5, so index 1 is returned.
    EXPECT_EQ(store.CashierWithinReach({12.5f, 0.0f, 10.0f}), std::optional<size_t>(1));
    // Two cashiers are within reach here, at 1.5 and about 1.8. Index 0 is both the nearer and the
    // first in the list.
    EXPECT_EQ(store.CashierWithinReach({10.0f, 0.0f, 8.5f}), std::optional<size_t>(0));
    EXPECT_EQ(store.CashierWithinReach({13.0f, 0.0f, 10.0f}), std::nullopt) << "2.0 is not within";
    EXPECT_EQ(store.CashierWithinReach({11.0f, 1.9f, 10.0f}), std::optional<size_t>(1))
        << "three-dimensional distance";
    EXPECT_EQ(store.CashierWithinReach({11.0f, 2.0f, 10.0f}), std::nullopt);
}

TEST(StoreMapGrid, ShuffleListIsBackwardFisherYates) {
    std::vector<int> list{0, 1, 2, 3, 4};
    LevelRandom rand(3), ref(3);
    StoreMap::ShuffleList(list, rand);
    std::vector<int> expected{0, 1, 2, 3, 4};
    // The expected order is built by hand: k is drawn below the old n, and only then is n lowered
    // to the slot to fill. Five items take four draws, and a change in this order would give other
    // stores for the same seed.
    for (int n = 5; n > 1;) {
        int k = ref.Next(0, n);
        n--;
        std::swap(expected[n], expected[k]);
    }
    EXPECT_EQ(list, expected);
    std::vector<int> one{7};
    StoreMap::ShuffleList(one, rand);
    EXPECT_EQ(rand.Next(1000), ref.Next(1000)) << "a single item draws nothing";
}

TEST(StoreMapGrid, SceneryKinds) {
    struct Case {
        int32_t index;
        SceneryKind play;
        SceneryKind dev;
    };
    // The two modes differ only for 7, 11 and 15, which are shown as markers in development and
    // not at all in play. Being drawn is separate from being free: 12 and 14 are prefabs although
    // IsFreeIndex counts them as free, and 7 is invisible in play yet not free.
    const Case cases[] = {
        {0, SceneryKind::none, SceneryKind::none},
        {1, SceneryKind::shelf_two_tone, SceneryKind::shelf_two_tone},
        {2, SceneryKind::wall, SceneryKind::wall},
        {3, SceneryKind::shelf_one_tone, SceneryKind::shelf_one_tone},
        {4, SceneryKind::wall_unit, SceneryKind::wall_unit},
        {5, SceneryKind::prefab, SceneryKind::prefab},
        {6, SceneryKind::cashier, SceneryKind::cashier},
        {7, SceneryKind::none, SceneryKind::dev_marker},
        {11, SceneryKind::none, SceneryKind::dev_marker},
        {12, SceneryKind::prefab, SceneryKind::prefab},
        {14, SceneryKind::prefab, SceneryKind::prefab},
        {15, SceneryKind::none, SceneryKind::dev_marker},
        {16, SceneryKind::prefab, SceneryKind::prefab},
        {-3, SceneryKind::none, SceneryKind::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoreMap::SceneryKindFor(c.index, false), c.play) << c.index;
        EXPECT_EQ(StoreMap::SceneryKindFor(c.index, true), c.dev) << c.index;
    }
}
