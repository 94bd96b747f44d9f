/*
 * Checks how rooms get displays along their walls and posters on walls and floors. Grids are built
 * from text rows or by hand, passed through the generators and then read back cell by cell.
 * Positions are (x, z) with the first text row at z = 0, so "above" means z + 1, the row printed
 * underneath. Where the order of random draws matters, a second LevelRandom with the same seed
 * replays the expected draws, and the next number of both is compared: an extra or missing draw
 * puts them out of step.
 */
#include <gtest/gtest.h>

#include "game/mapgen/map_generator_posters.h"
#include "game/mapgen/map_generator_side_displays.h"
#include "game/mapgen/mapgen_test_support.h"

using Side = MapGeneratorSideDisplays;
using mapgen_test::GridFromRows;
using Rows = std::vector<std::string>;

namespace {
// Both bounds are inclusive, and cells are listed row by row with x running fastest. The expected
// spot order in WallSpots relies on that order.
RoomData RoomOf(int style, int x0, int x1, int z0, int z1) {
    RoomData room;
    room.RoomStyle = style;
    for (int z = z0; z <= z1; z++)
        for (int x = x0; x <= x1; x++) room.RoomCells.push_back({x, z});
    return room;
}

int CountPosters(const MapGrid& map) {
    int n = 0;
    for (int x = 0; x < map.width(); x++)
        for (int z = 0; z < map.height(); z++) {
            // A poster counts once per cell holding one of the three indices, so a count of 1 for
            // a jumbo poster also shows that only one cell of its block carries the index.
            int32_t i = map.at(x, z).obj_index;
            n += i == map_object::wall_poster || i == map_object::floor_poster ||
                 i == map_object::jumbo_poster;
        }
    return n;
}
}  // namespace

TEST(MapGeneratorSideDisplays, CoverageRoundsHalvesToEven) {
    struct Case {
        int edges;
        float coverage;
        int lined;
    };
    // Halves show the rounding: 5 x 0.5 = 2.5 goes down to 2, while 3 x 0.5 = 1.5 goes up to 2 and
    // 7 x 0.5 = 3.5 up to 4. A single edge gives 0.5 and so stays bare.
    const Case cases[] = {{5, 0.5f, 2}, {3, 0.5f, 2},  {1, 0.5f, 0},
                          {7, 0.5f, 4}, {4, 0.75f, 3}, {0, 0.7f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Side::EdgesToLine(c.edges, c.coverage), c.lined) << c.edges;
}

TEST(MapGeneratorSideDisplays, FillRotationRules) {
    const MapGrid map = GridFromRows({
        "#######",
        "#.....#",
        "#.....#",
        "#....##",
        "#######",
    });
    struct Case {
        int x, z;
        Side::FillRotation expected;
    };
    // Expected values are the rotation and then the step to the front cell, which points away from
    // the wall: a wall at z + 1 gives front (0, -1). Where several walls touch a cell, the order
    // of the checks decides.
    const Case cases[] = {
        {3, 3, {1, 0, -1}},  // wall above, floor below
        {5, 1, {2, -1, 0}},  // wall to the right (before the wall below)
        {5, 2, {1, 0, -1}},  // wall above comes first
        {1, 2, {0, 1, 0}},   // wall to the left
        {3, 1, {3, 0, 1}},   // wall below
        {1, 3, {1, 0, -1}},  // a corner takes the first rule: (x, z + 1)
        {4, 3, {1, 0, -1}},  // walls above and right: (x, z + 1) first
        {3, 2, {-1, 0, 0}},  // no wall near
    };
    for (const Case& c : cases) {
        Side::FillRotation f = Side::GetFillRotation(map, c.x, c.z);
        EXPECT_EQ(f.rotation, c.expected.rotation) << c.x << "," << c.z;
        EXPECT_EQ(f.front_dx, c.expected.front_dx);
        EXPECT_EQ(f.front_dz, c.expected.front_dz);
    }
    // A wall below with a non-empty cell opposite: no display.
    MapGrid blocked = map;
    // The front of (3, 1) is (3, 2). Even a keep_clear mark there counts as occupied, so the
    // rotation becomes -1.
    blocked.at(3, 2) = position_contents(map_object::keep_clear, 0);
    EXPECT_EQ(Side::GetFillRotation(blocked, 3, 1).rotation, -1);
}

TEST(MapGeneratorSideDisplays, PatternWithGapsKeepsEveryFrontClear) {
    MapGrid map = GridFromRows({
        "########",
        "#......#",
        "#......#",
        "#......#",
        "########",
    });
    std::vector<glm::ivec2> top;
    for (int x = 1; x <= 6; x++) top.push_back({x, 3});
    LevelRandom rand(1);
    // Coverage 1 lines the whole run, so the shuffle of edges cannot change the result. The
    // pattern {0, 3} repeats from x = 1: odd x gets 0, even x gets 3.
    Side::ApplyPerimeterWithCoverage(map, top, {0, 3}, 1.0f, rand);
    for (int x = 1; x <= 6; x++) {
        // A gap still stores rotation 1, so it differs from an untouched cell, and the cell in
        // front of it is reserved just as for a real display.
        EXPECT_EQ(map.at(x, 3), position_contents(x % 2 == 1 ? 0 : 3, 1)) << x;
        EXPECT_EQ(map.at(x, 2), position_contents(map_object::keep_clear, 0));
    }
}

TEST(MapGeneratorSideDisplays, RoomsWithoutAFreeFrontGetNothing) {
    MapGrid map = GridFromRows({"###", "#.#", "###"});
    const MapGrid before = map;
    const RoomData room = RoomOf(1, 1, 1, 1, 1);
    // The lone cell does count as perimeter. It drops out later, because the cell opposite its
    // wall is a wall too.
    ASSERT_EQ(Side::ComputePerimeterCells(map, room.RoomCells).size(), 1u);
    LevelRandom rand(1), ref(1);
    Side::ApplyPerimeterWithCoverage(map, Side::ComputePerimeterCells(map, room.RoomCells), {3},
                                     1.0f, rand);
    EXPECT_TRUE(map == before);
    EXPECT_EQ(rand.Next(1000), ref.Next(1000)) << "no edges, no shuffle draw";
}

TEST(MapGeneratorSideDisplays, EdgesAreStraightRunsOfOneRotation) {
    // Runs can go along x, like the first two, or along z, like (1, 1) and (1, 2). Edges come out
    // in candidate order with sizes 2, 1, 2 and 1.
    std::vector<Side::EdgeCandidate> candidates = {
        {{1, 3}, 1, 0, -1}, {{2, 3}, 1, 0, -1}, {{4, 3}, 1, 0, -1},  // gap at x = 3
        {{1, 1}, 0, 1, 0},  {{1, 2}, 0, 1, 0},  {{3, 3}, 2, -1, 0},
    };
    auto edges = Side::GroupIntoEdges(candidates);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[0].size(), 2u);
    EXPECT_EQ(edges[1].size(), 1u);
    EXPECT_EQ(edges[2].size(), 2u);
    EXPECT_EQ(edges[3].size(), 1u) << "a different rotation breaks the run";
}

TEST(MapGeneratorSideDisplays, PatternsAndDrawOrder) {
    for (int seed = 1; seed <= 200; seed++) {
        LevelRandom rand(seed);
        auto [a, b] = Side::PickTwoDistinct(rand);
        EXPECT_NE(a, b);
        // At least one of the two picks is 1 or 3, so a pair such as 2 and 4 must not come up.
        EXPECT_TRUE(a == 1 || a == 3 || b == 1 || b == 3);
        std::vector<int> p = Side::GenerateRandomPattern(rand);
        ASSERT_FALSE(p.empty());
        EXPECT_LE(p.size(), 4u);
        for (int v : p) EXPECT_TRUE(v >= 0 && v <= 4);
    }
    // Rooms of one style share a pattern and its coverage: two coverage draws at most.
    for (int seed = 1; seed <= 30; seed++) {
        // The map is solid wall and the rooms have no cells, so there are no edges to shuffle.
        // That leaves just the pattern and coverage draws to compare.
        MapGrid map(4, 4, position_contents(map_object::wall, 0));
        std::vector<RoomData> rooms(4);
        rooms[0].RoomStyle = rooms[1].RoomStyle = 1;
        rooms[2].RoomStyle = rooms[3].RoomStyle = 2;
        LevelRandom rand(seed), ref(seed);
        Side::GenerateSideDisplays(map, rooms, RoomStyleGrid(4, 4), rand);
        // The replay draws one pattern per style, repeating the second until it differs from the
        // first, and takes the coverage draws only after both patterns.
        auto p1 = Side::GenerateRandomPattern(ref);
        auto p2 = Side::GenerateRandomPattern(ref);
        while (p2 == p1) p2 = Side::GenerateRandomPattern(ref);
        ref.NextDouble();
        ref.NextDouble();
        EXPECT_EQ(rand.Next(1000), ref.Next(1000));
    }
    // The hash starts at 17 and does h x 31 + v per entry: 17 x 31 + 1 = 528, then 528 x 31 + 3 =
    // 16371. Order therefore matters.
    EXPECT_EQ(Side::IntArrayComparer{}(std::vector<int>{1, 3}), ((17u * 31u + 1u) * 31u + 3u));
}

TEST(MapGeneratorPosters, PreferredKindsAndStartRoom) {
    // Two rooms 10 x 28 and 17 x 28; the start room never gets a poster, so one is placed.
    MapGrid map(30, 30);
    for (int i = 0; i < 30; i++) {
        map.at(i, 0) = map.at(i, 29) = map.at(0, i) = map.at(29, i) = position_contents(2, 0);
        map.at(11, i) = position_contents(2, 0);
    }
    std::vector<RoomData> rooms = {RoomOf(1, 1, 10, 1, 28), RoomOf(2, 12, 28, 1, 28)};
    MapLevelContext ctx;
    // The start cell (3, 2) lies in the first room, x 1 to 10, which leaves the second room as the
    // only one that can take a poster.
    ctx.players_origin_x = 3;
    ctx.players_origin_z = 2;
    LevelRandom rand(1);
    MapGeneratorPosters::PlacePosters(map, rooms, RoomStyleGrid(30, 30), rand, ctx);
    EXPECT_EQ(CountPosters(map), 1);
    int jumbo = 0;
    for (glm::ivec2 c : rooms[1].RoomCells)
        jumbo += map.at(c.x, c.y).obj_index == map_object::jumbo_poster;
    EXPECT_EQ(jumbo, 1) << "a 5 x 5 clear block takes the jumbo poster";

    // A 4 x 4 room takes a floor poster; a 3 x 3 room only a wall poster.
    for (int side : {4, 3}) {
        // The grid is one cell larger than the room on each side, which leaves a wall ring once
        // the room cells are cleared.
        MapGrid small(side + 2, side + 2, position_contents(map_object::wall, 0));
        RoomData room = RoomOf(1, 1, side, 1, side);
        for (glm::ivec2 c : room.RoomCells) small.at(c.x, c.y) = position_contents();
        std::vector<int> candidates{0};
        auto placed = MapGeneratorPosters::TryPlacePosterOfPreferredTypeAmongRooms(
            small, {room}, candidates, rand);
        ASSERT_TRUE(placed.has_value());
        int kind = -1;
        glm::ivec3 at{};
        // A later non-empty cell overwrites an earlier one, so this keeps the last in row order.
        // In the result, at.y holds z and at.z holds the rotation.
        for (glm::ivec2 c : room.RoomCells)
            if (small.at(c.x, c.y).obj_index != 0)
                kind = small.at(c.x, c.y).obj_index,
                at = {c.x, c.y, small.at(c.x, c.y).obj_rotation};
        EXPECT_EQ(kind, side == 4 ? map_object::floor_poster : map_object::wall_poster);
        if (kind == map_object::wall_poster) {
            // The wall is behind the poster: rotation 1 -> +z, 0 -> -x, 2 -> +x.
            glm::ivec2 behind = at.z == 1   ? glm::ivec2(at.x, at.y + 1)
                                : at.z == 0 ? glm::ivec2(at.x - 1, at.y)
                                            : glm::ivec2(at.x + 1, at.y);
            EXPECT_EQ(small.at(behind.x, behind.y).obj_index, map_object::wall);
            // Rotation 3 would mean a wall at z - 1, which is not a place for a poster.
            EXPECT_NE(at.z, 3);
        }
    }
}

TEST(MapGeneratorPosters, WallSpots) {
    const MapGrid map = GridFromRows({
        "#####",
        "#...#",
        "#...#",
        "#...#",
        "#####",
    });
    RoomData room = RoomOf(1, 1, 3, 1, 3);
    // The corner (1, 3) touches two walls and (2, 1) only the wall below, so neither is listed.
    // The third number of a spot is the rotation, and the spots follow the order of the room
    // cells.
    auto spots = MapGeneratorPosters::GetValidWallSpotsInRoom(room, map);
    // Cells with a clear cross and a wall above, left or right; the wall below never counts.
    EXPECT_EQ(spots, (std::vector<glm::ivec3>{{1, 2, 0}, {3, 2, 2}, {2, 3, 1}}));
    // A floor poster needs a 4 x 4 block, 16 offsets, which cannot fit into 9 cells.
    EXPECT_TRUE(MapGeneratorPosters::GetValidFloorSpotsInRoom(room, map,
                                                              MapGeneratorPosters::FloorOffsets())
                    .empty());
    EXPECT_EQ(MapGeneratorPosters::FloorOffsets().size(), 16u);
    EXPECT_EQ(MapGeneratorPosters::JumboOffsets().size(), 25u);
}
