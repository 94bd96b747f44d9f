/*
 * Tests two ways of opening walls between rooms. The knock-down stage finds cavities of empty
 * cells, pairs those that share wall blocks and removes the shared blocks of a limited number of
 * pairs. The chisel stage numbers the rooms, first opens a doorway on the players' way in, then
 * joins the remaining rooms with short straight segments. Its two entry points are tested apart
 * and together, since a forced doorway follows looser length rules than an ordinary one. Outcomes
 * that depend on random choice are checked over many seeds.
 */
#include <gtest/gtest.h>

#include "game/mapgen/map_generator_chisel_doorways.h"
#include "game/mapgen/map_generator_knock_down_walls.h"
#include "game/mapgen/mapgen_test_support.h"
#include "game/mapgen/union_find.h"

using mapgen_test::GridFromRows;
using mapgen_test::RowsFromGrid;
using Rows = std::vector<std::string>;

namespace {
// A start row far from every wall of the test grids: the walk meets the border first.
MapLevelContext NoForcedSegment() {
    MapLevelContext ctx;
    // The walk starts 7 cells along from the origin, so x = -7 puts it at (0, 0), already on the
    // border, and no forced doorway can arise.
    ctx.players_origin_x = -7;
    ctx.players_origin_z = 0;
    ctx.start_direction_t = start_direction::forward;
    return ctx;
}
}  // namespace

TEST(MapGeneratorKnockDownWalls, SingleSharedBlockNeverOpens) {
    struct Case {
        Rows before;
        Rows after;
    };
    // The extra rows of wall make each grid square, which the cavity search requires. In the
    // second case the rooms share two blocks, (2, 1) and (2, 2), and both go.
    const Case cases[] = {
        {{"#####", "#.#.#", "#####", "#####", "#####"},
         {"#####", "#.#.#", "#####", "#####", "#####"}},
        {{"#####", "#.#.#", "#.#.#", "#####", "#####"},
         {"#####", "#...#", "#...#", "#####", "#####"}},
        // Cells other than 0 are no cavity and no wall of one.
        {{"######", "#.#C.#", "#.#C.#", "######", "######", "######"},
         {"######", "#.#C.#", "#.#C.#", "######", "######", "######"}},
    };
    for (const Case& c : cases) {
        MapGrid map = GridFromRows(c.before);
        LevelRandom rand(1);
        MapGeneratorKnockDownWalls::KnockDownCommonWallBlocks(map, rand);
        EXPECT_EQ(RowsFromGrid(map), c.after);
    }
}

TEST(MapGeneratorKnockDownWalls, SingleBlockPairsDoNotUseUpTheFourKnockDowns) {
    MapGrid map(30, 30, position_contents(map_object::wall, 0));
    using Pair = MapGeneratorKnockDownWalls::SharedWallsBetweenCavities;
    std::vector<Pair> pairs;
    // The pairs are handed straight to the knock-down step, so no cavities have to exist in the
    // grid. If the six single-block pairs counted toward the limit of four, some seeds would open
    // fewer than four of the five double pairs.
    for (int i = 0; i < 6; i++) pairs.push_back({0, i + 1, {{i, 10}}});  // single blocks
    for (int i = 0; i < 5; i++) pairs.push_back({0, i + 7, {{i, 20}, {i, 21}}});
    for (int seed = 1; seed <= 50; seed++) {
        MapGrid m = map;
        LevelRandom rand(seed);
        MapGeneratorKnockDownWalls::KnockDownWalls(m, pairs, rand);
        int opened = 0, singles = 0;
        for (int i = 0; i < 6; i++) singles += m.at(i, 10).obj_index == map_object::empty;
        for (int i = 0; i < 5; i++) {
            bool a = m.at(i, 20).obj_index == map_object::empty;
            EXPECT_EQ(a, m.at(i, 21).obj_index == map_object::empty) << "a pair opens whole";
            opened += a;
        }
        EXPECT_EQ(singles, 0);
        EXPECT_EQ(opened, 4) << "seed " << seed;
    }
}

TEST(MapGeneratorKnockDownWalls, CavitiesAndSharedWalls) {
    const MapGrid map = GridFromRows({
        "#######",
        "#..#..#",
        "#..#..#",
        "#######",
        "#.....#",
        "#######",
    });
    auto cavities = MapGeneratorKnockDownWalls::FindCavitiesAndWalls(map, 7);
    ASSERT_EQ(cavities.size(), 0u) << "only a square grid of the given size is cut";
    // The same layout with a seventh row of wall is square, so the search now runs and finds the
    // three rooms.
    MapGrid square(7, 7, position_contents(map_object::wall, 0));
    for (int x = 0; x < 7; x++)
        for (int z = 0; z < 6; z++) square.at(x, z) = map.at(x, z);
    cavities = MapGeneratorKnockDownWalls::FindCavitiesAndWalls(square, 7);
    ASSERT_EQ(cavities.size(), 3u);
    EXPECT_EQ(cavities[0].cavityCells.count(), 4u);
    auto pairs = MapGeneratorKnockDownWalls::FindCavitiesThatShareWalls(cavities, 7);
    ASSERT_EQ(pairs.size(), 3u);
    // The two upper rooms share the column x = 3; each shares the row z = 3 with the lower one.
    EXPECT_EQ(pairs[0].cavityIndexA, 0);
    EXPECT_EQ(pairs[0].cavityIndexB, 1);
    EXPECT_EQ(pairs[0].sharedWalls, (std::vector<glm::ivec2>{{3, 1}, {3, 2}}));
    // The block (3, 3) is in neither lower list: above it is the wall between the upper rooms, so
    // it borders the lower room alone.
    EXPECT_EQ(pairs[1].sharedWalls, (std::vector<glm::ivec2>{{1, 3}, {2, 3}}));
    EXPECT_EQ(pairs[2].sharedWalls, (std::vector<glm::ivec2>{{4, 3}, {5, 3}}));
}

TEST(UnionFind, JoinsAndCompresses) {
    UnionFind u(5);
    EXPECT_FALSE(u.SameSet(0, 1));
    u.Union(0, 1);
    u.Union(2, 3);
    u.Union(1, 3);
    EXPECT_TRUE(u.SameSet(0, 2));
    EXPECT_FALSE(u.SameSet(0, 4));
    // Joining two trees of equal rank raises the rank by one: {0, 1} and {2, 3} each have rank 1,
    // so their union has 2.
    EXPECT_EQ(u.rank[u.Find(0)], 2);
    u.Find(3);
    EXPECT_EQ(u.parent[3], u.Find(0)) << "path compression";
}

TEST(MapGeneratorChiselDoorways, SegmentsNeverCutIntoJunctions) {
    // A T-junction at (3, 2): the cell with a wall on an open side never opens, yet every room
    // gets joined.
    const Rows rows = {
        "#######", "#.....#", "#######", "#..#..#", "#..#..#", "#######",
    };
    for (int seed = 1; seed <= 30; seed++) {
        MapGrid map = GridFromRows(rows);
        LevelRandom rand(seed);
        MapGeneratorChiselDoorways::ChiselDoorways(map, rand, NoForcedSegment());
        // Below (3, 2) stands the wall between the lower rooms, so a doorway there would open onto
        // a wall end. The rooms can still join through x = 1-2 or 4-5 in row 2, or through the
        // wall at x = 3 beneath it.
        EXPECT_EQ(map.at(3, 2).obj_index, map_object::wall);
        Grid2D<int> ids;
        // Numbering the rooms again after chiselling passes through doorways, so a result of 1
        // means that the whole floor is connected.
        EXPECT_EQ(MapGeneratorChiselDoorways::NumberRooms(map, ids), 1) << "seed " << seed;
    }
}

TEST(MapGeneratorChiselDoorways, StraightWallOpensWithTwoOrThreeCells) {
    const Rows rows = {"#####", "#...#", "#####", "#...#", "#####"};
    for (int seed = 1; seed <= 10; seed++) {
        MapGrid map = GridFromRows(rows);
        LevelRandom rand(seed);
        MapGeneratorChiselDoorways::ChiselDoorways(map, rand, NoForcedSegment());
        const std::string row = RowsFromGrid(map)[2];
        // Three wall cells allow two segments of length 2 and one of length 3. An unopened wall
        // matches none of these rows, so the test also proves that a doorway was made.
        EXPECT_TRUE(row == "#DD##" || row == "##DD#" || row == "#DDD#") << row;
    }
    // A wall a single cell long holds no segment of two.
    MapGrid thin = GridFromRows({"#####", "#.#.#", "#####"});
    LevelRandom rand(1);
    MapGeneratorChiselDoorways::ChiselDoorways(thin, rand, NoForcedSegment());
    EXPECT_EQ(RowsFromGrid(thin), (Rows{"#####", "#.#.#", "#####"}));
}

TEST(MapGeneratorChiselDoorways, ForcedSegmentLeadsFromTheStartRow) {
    // Start row at the bottom facing forward: the walk from (ox + 7, oz) up meets the wall at
    // z = 4, and the forced segment there is always opened first.
    Rows rows(10, "#" + std::string(28, '.') + "#");
    rows[0] = rows[9] = std::string(30, '#');
    rows[4] = std::string(30, '#');
    for (int seed = 1; seed <= 20; seed++) {
        MapGrid map = GridFromRows(rows);
        MapLevelContext ctx;
        ctx.players_origin_x = 5;
        ctx.players_origin_z = 2;
        ctx.start_direction_t = start_direction::forward;
        LevelRandom rand(seed);
        MapGeneratorChiselDoorways::ChiselDoorways(map, rand, ctx);
        // The walk starts at (5 + 7, 2) and moves up in z until it hits the wall at (12, 4). The
        // segment begins at that cell and runs toward larger x, which gives 12, 13 and 14.
        EXPECT_EQ(map.at(12, 4).obj_index, map_object::doorway);
        EXPECT_EQ(map.at(13, 4).obj_index, map_object::doorway);
        EXPECT_EQ(map.at(14, 4).obj_index, map_object::doorway) << "length 3 is tried first";
        int doorways = 0;
        for (int x = 0; x < 30; x++) doorways += map.at(x, 4).obj_index == map_object::doorway;
        EXPECT_EQ(doorways, 3) << "two rooms joined once: the loop pass adds nothing";
    }
}

TEST(MapGeneratorChiselDoorways, ForcedSegmentRules) {
    MapGrid map = GridFromRows({
        "#########",
        "#...#...#",
        "#...#...#",
        "#########",
    });
    Grid2D<int> ids;
    ASSERT_EQ(MapGeneratorChiselDoorways::NumberRooms(map, ids), 2);
    MapLevelContext ctx;
    ctx.start_direction_t = start_direction::right;
    ctx.players_origin_x = 1;
    // For a start facing right the 7-cell offset applies to z, so -6 + 7 = 1. The negative origin
    // lets this small grid be used. The wall is met at (4, 1); a length of 3 would need the border
    // cell (4, 3), so the segment falls back to 2.
    ctx.players_origin_z = -6;  // walk along z = 1 to the right
    auto s = MapGeneratorChiselDoorways::TryForceInitialDoorSegment(map, ids, ctx);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->wallCells, (std::vector<glm::ivec2>{{4, 1}, {4, 2}})) << "vertical of length 2";

    ctx.players_origin_z = -7;  // walk along z = 0, the border
    EXPECT_FALSE(MapGeneratorChiselDoorways::TryForceInitialDoorSegment(map, ids, ctx).has_value());

    // A single cell between two rooms.
    MapGrid thin = GridFromRows({
        "#####",
        "#.#.#",
        "#####",
    });
    ASSERT_EQ(MapGeneratorChiselDoorways::NumberRooms(thin, ids), 2);
    ctx.players_origin_z = -6;
    // With one wall cell available the forced segment shrinks to length 1, which the ordinary pass
    // refuses on this same layout. Room A is the one the walk comes from and room B the one behind
    // the wall.
    s = MapGeneratorChiselDoorways::TryForceInitialDoorSegment(thin, ids, ctx);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->wallCells, (std::vector<glm::ivec2>{{2, 1}}));
    EXPECT_EQ(s->roomA, ids.at(1, 1));
    EXPECT_EQ(s->roomB, ids.at(3, 1));
    LevelRandom rand(1);
    // Run as a whole, the chisel stage opens that single cell, so the players' way in doesn't
    // depend on a wall long enough for two.
    MapGeneratorChiselDoorways::ChiselDoorways(thin, rand, ctx);
    EXPECT_EQ(thin.at(2, 1).obj_index, map_object::doorway);
}

TEST(MapGeneratorChiselDoorways, LoopPassRespectsDoorwayCounts) {
    // Four rooms in a row: the spanning pass joins neighbours (3 doorways), the loop pass may
    // not join rooms already recorded as neighbours, so every wall has exactly one doorway.
    Rows rows = {
        "#####################", "#....#....#....#....#", "#....#....#....#....#",
        "#....#....#....#....#", "#####################",
    };
    for (int seed = 1; seed <= 20; seed++) {
        MapGrid map = GridFromRows(rows);
        LevelRandom rand(seed);
        MapGeneratorChiselDoorways::ChiselDoorways(map, rand, NoForcedSegment());
        for (int wallX : {5, 10, 15}) {
            int doorways = 0;
            for (int z = 1; z <= 3; z++)
                doorways += map.at(wallX, z).obj_index == map_object::doorway;
            // Each wall is 3 cells high between the borders, so one segment of 2 or 3 cells gives
            // these bounds. The cells at z = 0 and z = 4 belong to the outer wall and must stay
            // closed.
            EXPECT_GE(doorways, 2) << "seed " << seed;
            EXPECT_LE(doorways, 3);
            EXPECT_EQ(map.at(wallX, 0).obj_index, map_object::wall);
            EXPECT_EQ(map.at(wallX, 4).obj_index, map_object::wall);
        }
    }
}
