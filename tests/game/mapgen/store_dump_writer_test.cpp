/*
 * Checks the text dump of a generated store: colour formatting, direction names, and one complete
 * dump compared character by character. The information lines start with '#', which the map loader
 * skips as comments, and the PlayerOrigin line and [Cells] section use the format it reads, so a
 * dump can also serve as a map.
 */
#include "game/mapgen/store_dump_writer.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(StoreDumpWriter, HexColoursClampAndRoundHalvesToEven) {
    struct Case {
        glm::vec3 colour;
        const char* hex;
    };
    // Channels are clamped to 0..1 and scaled by 255, and NaN becomes 00. For example, 0.25 gives
    // 63.75, rounded to 64 = 40 hex, and 0.2 gives 51 = 33 hex.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, "#0080FF"},  // 127.5 goes to the even 128
        {{-1.0f, 2.0f, std::nanf("")}, "#00FF00"},
        {{0.25f, 0.2f, 1.0f / 255.0f}, "#403301"},
    };
    for (const Case& c : cases) EXPECT_EQ(StoreDumpWriter::HexColour(c.colour), c.hex);
}

TEST(StoreDumpWriter, WritesHeaderRollsAndCells) {
    MapGrid grid(30, 30);
    // The expected text lists (0, 3) before (4, 1): cells are written column by column, with z
    // running fastest. Cells with index 0 and rotation 0 are left out.
    grid.at(0, 0) = position_contents(2, 0);
    grid.at(0, 3) = position_contents(0, 2);  // rotation alone makes a cell worth writing
    grid.at(4, 1) = position_contents(3, 1);
    grid.at(29, 29) = position_contents(16, 255);
    StoreDump dump;
    dump.level = 42;
    dump.store_difficulty = difficulty::very_hard;
    dump.players_origin_x = 2;
    dump.players_origin_z = 11;
    dump.start_direction_t = start_direction::right;
    dump.tries = 2;
    const glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    dump.colours = {black, black, black, black, black, black, black, black, black};
    // Only the first and last colours of the line are changed, so a shifted or swapped name would
    // show.
    dump.colours.wall_col = {1.0f, 0.0f, 0.0f, 1.0f};
    dump.colours.style2_decorativeAccent = {0.0f, 0.0f, 1.0f, 1.0f};
    dump.collect_required = 294;
    // A roll line shows only x, z and gold or plain. Height, object index and rotation are not
    // written.
    dump.rolls = {{{4, 0, 1}, 3, 1, true}, {{7, 0, 8}, 1, 0, false}};
    dump.bosses = {{10, 12}};
    dump.minions = {{3, 4}, {5, 6}};
    EXPECT_EQ(StoreDumpWriter::Write(dump, grid),
              "# level 42\n"
              "# difficulty very_hard\n"
              "# start 2 11 right\n"
              "# tries 2\n"
              "# colours wall_col=#FF0000 wall_baseboard_col=#000000 camera_bg_col=#000000 "
              "style1_floor=#000000 style1_grout=#000000 style1_decorativeMain=#000000 "
              "style1_decorativeAccent=#000000 style2_decorativeMain=#000000 "
              "style2_decorativeAccent=#0000FF\n"
              "# collect_required 294\n"
              "# roll 4 1 gold\n"
              "# roll 7 8 plain\n"
              "# boss 10 12\n"
              "# minion 3 4\n"
              "# minion 5 6\n"
              "PlayerOrigin=2 11\n"
              "[Cells]\n"
              "0 0 2 0\n"
              "0 3 0 2\n"
              "4 1 3 1\n"
              "29 29 16 255\n"
              "[EndCells]\n");
}

TEST(StoreDumpWriter, DirectionNames) {
    EXPECT_EQ(StoreDumpWriter::DirectionName(start_direction::forward), "forward");
    EXPECT_EQ(StoreDumpWriter::DirectionName(start_direction::down), "down");
    EXPECT_EQ(StoreDumpWriter::DirectionName(start_direction::left), "left");
}
