/*
 * Covers the first steps of map generation: cutting the store into rectangular regions with wall
 * lines, then finding the rooms and giving each a style. The slice tests ask which lines are
 * allowed, given the shape of the two halves and the reserved cells on the line. A sweep over 50
 * seeds then runs division and room detection together and checks the room count and shape. Draw
 * order matters here as well, because a line is picked by index from the valid ones and the rooms
 * are shuffled before styles are assigned.
 */
#include <gtest/gtest.h>

#include "game/mapgen/map_generator_basic_divisions.h"
#include "game/mapgen/map_generator_rooms_identifier.h"
#include "game/mapgen/mapgen_test_support.h"
#include "game/mapgen/store_map.h"

using Divisions = MapGeneratorBasicDivisions;
using Region = MapGeneratorBasicDivisions::Region;

namespace {
// Scans the full map width, not just the region, so a line accepted outside the region would show
// up in the result.
std::vector<int> ValidColumns(const Region& r, const MapGrid& map) {
    std::vector<int> cols;
    for (int c = 0; c < map.width(); c++)
        if (Divisions::IsValidVerticalLine(r, map, c)) cols.push_back(c);
    return cols;
}
std::vector<int> Range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; i++) v.push_back(i);
    return v;
}
}  // namespace

TEST(MapGeneratorBasicDivisions, AspectRatio) {
    struct Case {
        int w, h;
        bool ok;
    };
    // The longer side may be at most four times the shorter: 24 x 6 is exactly 4 and passes, 25 x
    // 6 does not. Zero or negative sides fail, even when their ratio would be 1.
    const Case cases[] = {{1, 4, true},   {4, 1, true},   {1, 5, false}, {7, 28, true},
                          {6, 28, false}, {0, 3, false},  {3, 0, false}, {-2, -2, false},
                          {5, 5, true},   {25, 6, false}, {24, 6, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Divisions::SatisfiesAspectRatio(c.w, c.h), c.ok) << c.w << "x" << c.h;
}

TEST(MapGeneratorBasicDivisions, ValidColumnsByShape) {
    MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
    struct Case {
        Region r;
        std::vector<int> columns;
    };
    // The line's column belongs to the right half. For 28 x 28 a cut at 8 leaves 7 and 21, and one
    // at 22 leaves 21 and 7; a 6-wide half would break the 1:4 limit against height 28.
    const Case cases[] = {
        {Region(1, 1, 8, 10), {5}},            // width 8: only x + 4, both halves 4 wide
        {Region(1, 1, 8, 16), {5}},            // 4 x 16 still within 1:4
        {Region(1, 1, 8, 17), {}},             // 4 x 17 is not
        {Region(1, 1, 7, 4), {}},              // width 7 never splits
        {Region(1, 1, 28, 28), Range(8, 22)},  // halves at least 7 wide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidColumns(c.r, map), c.columns) << c.r.width << "x" << c.r.height;
        EXPECT_EQ(Divisions::HasValidVerticalSlice(c.r, map), !c.columns.empty());
    }
}

TEST(MapGeneratorBasicDivisions, LinesNeverCrossReservedCells) {
    MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
    map.at(10, 20) = position_contents(map_object::start_area, 0);
    map.at(12, 3) = position_contents(map_object::keep_clear, 0);
    map.at(14, 8) = position_contents(map_object::wall, 0);  // walls may be crossed
    const Region r(1, 1, 28, 28);
    std::vector<int> expected = Range(8, 22);
    std::erase(expected, 10);
    std::erase(expected, 12);
    EXPECT_EQ(ValidColumns(r, map), expected);

    // The odd starting value shows that a failed search overwrites the output with -1.
    int line = 99;
    LevelRandom rand(1), ref(1);
    Region narrow(1, 1, 7, 20);
    EXPECT_FALSE(Divisions::FindValidVerticalSlice(narrow, map, line, rand));
    EXPECT_EQ(line, -1);
    EXPECT_EQ(rand.Next(1000), ref.Next(1000)) << "no valid line, no draw";
    EXPECT_TRUE(Divisions::FindValidVerticalSlice(r, map, line, rand));
    // The valid columns are taken in ascending order and one draw picks the index, so building
    // that list in another order would change the stores that seeds produce.
    EXPECT_EQ(line, expected[ref.Next(0, static_cast<int>(expected.size()))]);
}

TEST(MapGeneratorBasicDivisions, BlockedLargestRegionLetsTheNextSplit) {
    // Column 15 splits the store in two; a pillar row and column of reserved cells block every
    // line of the left half, so the right half splits.
    MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
    // In the left half, reserved row 14 lies across each vertical line and reserved column 8
    // across each horizontal one. The right half holds no reserved cell.
    for (int z = 1; z < 29; z++) map.at(15, z).obj_index = map_object::wall;
    for (int x = 1; x < 15; x++) map.at(x, 14).obj_index = map_object::keep_clear;
    for (int z = 1; z < 29; z++) map.at(8, z).obj_index = map_object::keep_clear;
    map.at(8, 14).obj_index = map_object::keep_clear;
    const Region left(1, 1, 14, 28), right(15, 1, 14, 28);
    EXPECT_FALSE(Divisions::HasValidVerticalSlice(left, map));
    EXPECT_FALSE(Divisions::HasValidHorizontalSlice(left, map));
    EXPECT_TRUE(Divisions::HasValidHorizontalSlice(right, map));
}

TEST(MapGeneratorBasicDivisions, AtMostEightRegionsAndAllWithinShape) {
    for (int seed = 1; seed <= 50; seed++) {
        MapGrid map = StoreMap::CreateBorderWallsAndEmptySpace();
        LevelRandom rand(seed);
        Divisions::GenerateBorderAndBasicDivisions(map, rand);
        std::vector<RoomData> rooms;
        RoomStyleGrid styles;
        LevelRandom r2(seed);
        MapGeneratorRoomsIdentifier::DetectRooms(map, rooms, styles, r2);
        EXPECT_GE(rooms.size(), 2u);
        EXPECT_LE(rooms.size(), 8u) << "seven passes give at most eight regions";
        for (const RoomData& room : rooms) {
            // A room whose cell count equals the area of its bounding box has no holes or notches.
            // The 3-cell minimum comes from halves at least 4 wide, one of which gives up a column
            // or row to the wall line.
            int minX = 99, maxX = -1, minZ = 99, maxZ = -1;
            for (glm::ivec2 c : room.RoomCells) {
                minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                minZ = std::min(minZ, c.y), maxZ = std::max(maxZ, c.y);
            }
            EXPECT_GE(std::min(maxX - minX, maxZ - minZ) + 1, 3)
                << "a split leaves at least 3 cells of floor";
            EXPECT_EQ(static_cast<int>(room.RoomCells.size()),
                      (maxX - minX + 1) * (maxZ - minZ + 1))
                << "rooms are rectangles before doorways";
        }
    }
}

TEST(MapGeneratorRoomsIdentifier, RoomsStylesAndOrder) {
    const MapGrid map = mapgen_test::GridFromRows({
        "#########",
        "#..#..#.#",
        "#..D..#S#",
        "#########",
    });
    std::vector<RoomData> rooms;
    RoomStyleGrid styles;
    LevelRandom rand(4), ref(4);
    MapGeneratorRoomsIdentifier::DetectRooms(map, rooms, styles, rand);
    ASSERT_EQ(rooms.size(), 3u) << "doorways separate rooms";

    // Discovery order before the shuffle: z outer, x inner; flood order (x, z+1) first.
    std::vector<std::vector<glm::ivec2>> found = {
        {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{4, 1}, {4, 2}, {5, 1}, {5, 2}}, {{7, 1}, {7, 2}}};
    // Shuffling the expected list with the same seed gives the same order, as the shuffle's draws
    // depend on the list's length and not on its contents.
    StoreMap::ShuffleList(found, ref);
    int style1 = 0, style2 = 0;
    for (size_t i = 0; i < rooms.size(); i++) {
        EXPECT_EQ(rooms[i].RoomCells, found[i]);
        // Styles go by position after the shuffle: the first half, rounded down, gets style 1.
        // With three rooms 3 / 2 = 1 room gets it; with a single room 1 / 2 = 0, so that room
        // falls to style 2.
        EXPECT_EQ(rooms[i].RoomStyle, i < 1 ? 1 : 2);
        (rooms[i].RoomStyle == 1 ? style1 : style2)++;
        for (glm::ivec2 c : rooms[i].RoomCells) EXPECT_EQ(styles.at(c.x, c.y), rooms[i].RoomStyle);
    }
    EXPECT_EQ(style2, style1 + 1) << "an odd count gives style 2 one more room";
    EXPECT_EQ(styles.at(3, 2), 0) << "doorways keep style 0";
    EXPECT_EQ(styles.at(0, 0), 0);

    const MapGrid single = mapgen_test::GridFromRows({"####", "#..#", "####"});
    // The same vector is passed again on purpose: three old rooms must give way to the one found
    // now.
    MapGeneratorRoomsIdentifier::DetectRooms(single, rooms, styles, rand);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].RoomStyle, 2) << "a single room gets style 2";
}
