/*
 * Exercises the two stages that furnish the middle of a room. The layout stage finds rectangles of
 * free floor, limits their size and turns them into a display area edged by keep-clear walkway;
 * the populate stage finds solid display rectangles and tiles them with shelf patterns. Small
 * grids are written as text, run through one stage and drawn back as text, so a failure shows the
 * layout itself. Where a stage uses random numbers, a second generator with the same seed checks
 * how many draws it took, since later stages continue the same stream.
 */
#include <gtest/gtest.h>

#include "game/mapgen/map_generator_central_displays_layout.h"
#include "game/mapgen/map_generator_central_displays_populate.h"
#include "game/mapgen/mapgen_test_support.h"

using Layout = MapGeneratorCentralDisplaysLayout;
using Populate = MapGeneratorCentralDisplaysPopulate;
using Rect = Layout::Rectangle;
using mapgen_test::GridFromRows;
using mapgen_test::RowsFromGrid;
using Rows = std::vector<std::string>;

namespace {
RoomData RoomOf(const MapGrid& map, int style) {
    RoomData room;
    room.RoomStyle = style;
    for (int z = 0; z < map.height(); z++)
        for (int x = 0; x < map.width(); x++)
            if (map.at(x, z).obj_index != map_object::wall) room.RoomCells.push_back({x, z});
    return room;
}

// Rows of a grid with display areas: 'a' for 10, 'b' for 11, shelves by index digit.
Rows Draw(const MapGrid& g) {
    // Rows are indexed by z first and x second, the reverse of the grid's at(x, z). Display areas
    // get letters here so that they can't be mistaken for shelf digits in the expected drawings.
    Rows rows = RowsFromGrid(g);
    for (int z = 0; z < g.height(); z++)
        for (int x = 0; x < g.width(); x++) {
            int32_t i = g.at(x, z).obj_index;
            if (i == map_object::display_area_1) rows[z][x] = 'a';
            if (i == map_object::display_area_2) rows[z][x] = 'b';
        }
    return rows;
}
}  // namespace

TEST(MapGeneratorCentralDisplaysLayout, LargestRectangle) {
    struct Case {
        Layout::Occupancy grid;
        Rect expected;
    };
    // Occupancy is indexed by row and then column, and a rectangle reads x, z, width, height,
    // area. In the fourth case the gap in the top row leaves two full rows of three, hence 0, 1,
    // 3, 2, 6. A grid with no rows or no free cell gives all zeros.
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{{0, 0}, {0, 0}}, {0, 0, 0, 0, 0}},
        {{{1, 1, 1}, {1, 1, 1}}, {0, 0, 3, 2, 6}},
        {{{1, 0, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 1, 3, 2, 6}},
        {{{1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}}, {0, 0, 2, 2, 4}},  // a tie keeps the first
        {{{0, 1, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 0}}, {1, 0, 3, 2, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(Layout::FindLargestRectangle(c.grid), c.expected);
}

TEST(MapGeneratorCentralDisplaysLayout, ClampRectangleSize) {
    EXPECT_EQ(Layout::ClampRectangleSize({1, 2, 10, 10, 100}, 999), (Rect{1, 2, 10, 10, 100}));
    // The corner stays in place and the sides shrink until the area fits the limit: 12 x 8 under
    // 66 becomes 8 x 8 = 64. The 2 x 2 minimum outranks the limit, so a limit of 1 still gives an
    // area of 4.
    EXPECT_EQ(Layout::ClampRectangleSize({1, 2, 12, 8, 96}, 66), (Rect{1, 2, 8, 8, 64}));
    EXPECT_EQ(Layout::ClampRectangleSize({0, 0, 3, 40, 120}, 6), (Rect{0, 0, 3, 2, 6}));
    EXPECT_EQ(Layout::ClampRectangleSize({0, 0, 9, 9, 81}, 1), (Rect{0, 0, 2, 2, 4}))
        << "never below 2 x 2";
}

TEST(MapGeneratorCentralDisplaysLayout, AreasAndWalkways) {
    // One cell wide: no display.
    const Rows corridor = {"#####", "#...#", "#####"};
    MapGrid one = GridFromRows(corridor);
    LevelRandom rand(1);
    Layout::FindAndFillEmptyAreasInRoom(one, RoomOf(one, 1), rand);
    EXPECT_EQ(Draw(one), corridor);

    // The open 2 x 2 in the middle of a room, given as an area of its own.
    MapGrid open = GridFromRows({"......", "......", "......", "......"});
    // None of these cells touches a wall, so the 0.5 skip chance has no say and each edge becomes
    // walkway. In a 2 x 2 area the edges are the whole area, which leaves no display cell for the
    // populate stage.
    Layout::CoverEmptyRegionWithRectangles(open, {{2, 1}, {3, 1}, {2, 2}, {3, 2}},
                                           map_object::display_area_1, 0.5f, rand);
    EXPECT_EQ(Draw(open), (Rows{"......", "..CC..", "..CC..", "......"}));
    Populate::PopulateInteriorFills(open, {RoomOf(open, 1)}, RoomStyleGrid(6, 4, 1), rand);
    EXPECT_EQ(Draw(open), (Rows{"......", "..CC..", "..CC..", "......"})) << "nothing to tile";
}

TEST(MapGeneratorCentralDisplaysLayout, WallEdgesFollowTheSkipChance) {
    // A 4 x 4 room inside walls: every edge lies against a wall. With skip 0 every edge draws
    // r >= 0 and becomes walkway; with skip above 1 none does, and the near row and column
    // are forced open.
    const Rows room = {"######", "#....#", "#....#", "#....#", "#....#", "######"};
    std::vector<glm::ivec2> cells;
    for (int x = 1; x <= 4; x++)
        for (int z = 1; z <= 4; z++) cells.push_back({x, z});

    MapGrid open = GridFromRows(room);
    LevelRandom rand(3), ref(3);
    Layout::CoverEmptyRegionWithRectangles(open, cells, map_object::display_area_2, 0.0f, rand);
    EXPECT_EQ(Draw(open), (Rows{"######", "#CCCC#", "#CbbC#", "#CbbC#", "#CCCC#", "######"}));
    for (int i = 0; i < 4; i++) ref.NextDouble();
    EXPECT_EQ(rand.Next(1000), ref.Next(1000)) << "one draw per edge against a wall";

    MapGrid closed = GridFromRows(room);
    // A skip chance of 1.5 exceeds anything NextDouble returns, so the state rand was left in
    // above doesn't matter. The row z = 1 and the column x = 1 still open, which keeps the display
    // reachable, and 3 x 3 of the 4 x 4 cells are filled.
    Layout::CoverEmptyRegionWithRectangles(closed, cells, map_object::display_area_1, 1.5f, rand);
    EXPECT_EQ(Draw(closed), (Rows{"######", "#CCCC#", "#Caaa#", "#Caaa#", "#Caaa#", "######"}));

    MapGrid other = GridFromRows(room);
    LevelRandom rand2(3), ref2(3);
    Layout::CoverEmptyRegionWithRectangles(other, cells, map_object::empty, 0.0f, rand2);
    EXPECT_EQ(rand2.Next(1000), ref2.Next(1000)) << "another fill draws nothing";
}

TEST(MapGeneratorCentralDisplaysPopulate, PatternsFillTheirRectangle) {
    struct Turn {
        int x, z, rotation;
    };
    struct Case {
        const char* name;
        int pattern, width, height;
        int32_t area;
        Rows drawn;
        std::vector<Turn> turns;
    };
    // The pattern field is a zero-based index, one below the number in the case name. In the first
    // case tiles of 1 x 2 with a gap of one along z give 2 + 1 + 2 = 5 rows. In the second a
    // single 3 x 3 tile fits, its corners are cleared, and the cells left over keep their
    // display-area index.
    const Case cases[] = {
        {"three in four by five: two shelf rows, an aisle, two more",
         2,
         4,
         5,
         map_object::display_area_1,
         {"1111", "1111", "....", "1111", "1111"},
         {{0, 0, 1}, {3, 0, 1}, {0, 1, 3}, {3, 1, 3}, {1, 2, 0}, {0, 3, 1}, {2, 3, 1}, {1, 4, 3}}},
        {"five in five by five: four shelves round a pillar",
         4,
         5,
         5,
         map_object::display_area_2,
         {".1.bb", "1#1bb", ".1.bb", "bbbbb", "bbbbb"},
         {{0, 1, 2}, {2, 1, 0}, {1, 0, 1}, {1, 2, 3}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGrid map(c.width, c.height, position_contents(c.area, 0));
        Populate::FillRugRectWithPattern(map, Populate::IntRect(0, 0, c.width, c.height),
                                         Populate::Patterns()[static_cast<size_t>(c.pattern)]);
        EXPECT_EQ(Draw(map), c.drawn);
        for (const Turn& t : c.turns)
            EXPECT_EQ(map.at(t.x, t.z).obj_rotation, t.rotation) << t.x << "," << t.z;
    }
}

TEST(MapGeneratorCentralDisplaysPopulate, SpacingCellsAreCleared) {
    // Pattern 2 (1 x 1, spacing 1 both ways) in a 4 x 3 rectangle: tiles at x 0, 2 and z 0, 2.
    MapGrid map(4, 3, position_contents(map_object::display_area_1, 0));
    Populate::FillRugRectWithPattern(map, Populate::IntRect(0, 0, 4, 3), Populate::Patterns()[1]);
    // Beyond the last tile column nothing is cleared: (3, 1) keeps its display-area index.
    EXPECT_EQ(Draw(map), (Rows{"3.3a", "...a", "3.3a"}));
    // The gap counts between tiles and not after the last one. Width 7 takes 3 + 1 + 3 exactly, so
    // two tiles fit; width 4 holds 1 + 1 + 1 with one cell to spare.
    EXPECT_EQ(Populate::TilesThatFit(4, 1, 1), 2);
    EXPECT_EQ(Populate::TilesThatFit(2, 3, 1), 0);
    EXPECT_EQ(Populate::TilesThatFit(7, 3, 1), 2);
}

TEST(MapGeneratorCentralDisplaysPopulate, RotatePattern) {
    // Spacing has to swap together with size: the 1 x 2 tile with its gap along z becomes 2 x 1
    // with the gap along x. Shelf rotations turn too, from 1 and 3 to 0 and 2.
    const auto p3 = Populate::RotatePattern(Populate::Patterns()[2]);
    EXPECT_EQ(p3.patternWidth, 2);
    EXPECT_EQ(p3.patternHeight, 1);
    EXPECT_EQ(p3.xSpacing, 1);
    EXPECT_EQ(p3.ySpacing, 0);
    EXPECT_EQ(p3.patternCells.at({1, 0}), position_contents(1, 0));
    EXPECT_EQ(p3.patternCells.at({0, 0}), position_contents(1, 2));
    auto p = Populate::Patterns()[4];
    auto turned = p;
    for (int i = 0; i < 4; i++) turned = Populate::RotatePattern(turned);
    EXPECT_EQ(turned, p) << "four quarter turns are none";
}

TEST(MapGeneratorCentralDisplaysPopulate, OnlySolidRectanglesGetPatterns) {
    const MapGrid map = GridFromRows({
        "#######",
        "#AAC.A#",
        "#AA..A#",
        "#AAAAA#",
        "#######",
    });
    MapGrid m = map;
    for (int x = 0; x < 7; x++)
        for (int z = 0; z < 5; z++)
            if (m.at(x, z).obj_index == 'A' - '0')
                m.at(x, z) = position_contents(map_object::display_area_1, 0);
    // The connected area spans 5 x 3 = 15 cells but fills 11 of them, so its bounding box is not
    // solid and is dropped.
    auto rects = Populate::FindRugRectsBFS(m, RoomOf(m, 1));
    EXPECT_TRUE(rects.empty()) << "an L-shaped area gets no shelves";

    MapGrid square = GridFromRows({"#####", "#AA.#", "#AA.#", "#####"});
    for (int x = 1; x <= 2; x++)
        for (int z = 1; z <= 2; z++)
            square.at(x, z) = position_contents(map_object::display_area_2, 0);
    rects = Populate::FindRugRectsBFS(square, RoomOf(square, 2));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], Populate::IntRect(1, 1, 2, 2));
}

TEST(MapGeneratorCentralDisplaysPopulate, StylesNeverSharePatternsAndEveryRoomDrawsATurn) {
    MapGrid map(4, 4);
    std::vector<RoomData> rooms(3);
    for (int seed = 1; seed <= 20; seed++) {
        LevelRandom rand(seed), ref(seed);
        Populate::PopulateInteriorFills(map, rooms, RoomStyleGrid(4, 4), rand);
        // Five draws are expected: one from five patterns, one from the four that remain for the
        // other style, then a turn for each of the three rooms. The rooms have no cells, so a room
        // takes its draw even when there is nothing to fill.
        ref.Next(0, 5);
        ref.Next(0, 4);
        for (int i = 0; i < 3; i++) ref.Next(0, 2);
        EXPECT_EQ(rand.Next(1000), ref.Next(1000));
    }
}
