/*
 * Checks how map text becomes a grid and a player start cell, and how map files are saved and
 * read. Most tests go through Load, which starts from a leftover wall and a known start cell, runs
 * LoadMap and keeps the log lines. Bad input falls into two groups: a line of the wrong shape or
 * out of range is skipped with a message and loading goes on, while a number that cannot be parsed
 * drops the whole map. The log tells them apart, since the completion message appears only when
 * loading ran to the end.
 */
#include "game/mapgen/map_saver_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"
#include "game/mapgen/store_map.h"

namespace {
struct Loaded {
    MapGrid grid{StoreMap::map_w, StoreMap::map_w};
    MapLevelContext level;
    std::vector<hw::log::Line> lines;

    // Needs the exact level and the whole text, so a change of wording in a message breaks these
    // tests.
    bool Logged(hw::log::Level kind, std::string_view text) const {
        for (const auto& l : lines)
            if (l.level == kind && l.text == text) return true;
        return false;
    }
    bool AllEmpty() const { return grid == MapGrid(StoreMap::map_w, StoreMap::map_w); }
};

Loaded Load(std::optional<std::string_view> text) {
    Loaded out;
    // (7, 9) lies inside the store and stands for "unchanged": a test that still sees it knows
    // that PlayerOrigin was missing or refused.
    out.level.players_origin_x = 7;
    out.level.players_origin_z = 9;
    // A grid left over from an earlier load must be cleared.
    out.grid.at(20, 20) = position_contents(map_object::wall, 1);
    hw::log::Capture capture;
    MapSaverLoader::LoadMap(text, out.grid, out.level);
    // The lines are copied out while the capture still exists, as it ends with this function.
    out.lines = capture.lines();
    return out;
}

constexpr auto kInfo = hw::log::Level::Info;
constexpr auto kWarn = hw::log::Level::Warning;
const std::string kDone = "LoadMap: Completed without exceptions.";
const std::string kParseError = "LoadMap: Error while parsing => ";
}  // namespace

TEST(MapSaverLoader, CellsKeysAndSections) {
    // Covers the lenient side of the format: section names and keys ignore case and surrounding
    // spaces, fields after the fourth are dropped, and a negative object index is accepted. The
    // first "3 5 1 2" stands before [Cells] and is only logged.
    Loaded m = Load(
        "# a comment\n"
        "\n"
        "3 5 1 2\n"
        "[Cells]\n"
        "3 5 1 2\n"
        "4 4 2 0 extra fields ignored\n"
        "4 4 16 255\n"
        "[EndCells]\n"
        "  [cells]  \n"
        "0 29 -7 3\n"
        "[ENDCELLS]\n"
        "  playerorigin  =  14.9 2  \n");
    EXPECT_EQ(m.grid.at(3, 5), position_contents(1, 2));
    EXPECT_EQ(m.grid.at(4, 4), position_contents(16, 255)) << "a later line overwrites";
    EXPECT_EQ(m.grid.at(0, 29), position_contents(-7, 3)) << "the section can open again";
    EXPECT_EQ(m.grid.at(20, 20), position_contents()) << "the grid is cleared first";
    // 14.9 is cut to 14, not rounded to 15.
    EXPECT_EQ(m.level.players_origin_x, 14);
    EXPECT_EQ(m.level.players_origin_z, 2);
    EXPECT_TRUE(m.Logged(kInfo, "LoadMap: Ignoring line outside [Cells] section: 3 5 1 2"));
    EXPECT_TRUE(m.Logged(kInfo, kDone));
}

TEST(MapSaverLoader, LineEndingsAndBlankFiles) {
    // With Windows line endings the carriage return must go before parsing, or it would stick to
    // the last number and to the section names.
    Loaded crlf = Load("[Cells]\r\n1 2 3 0\r\n[EndCells]\r\nPlayerOrigin=5 6\r\n");
    EXPECT_EQ(crlf.grid.at(1, 2), position_contents(3, 0));
    EXPECT_EQ(crlf.level.players_origin_x, 5);
    EXPECT_EQ(crlf.level.players_origin_z, 6);
    EXPECT_TRUE(crlf.Logged(kInfo, kDone));

    // Comments alone are still content: the load takes the normal path and reports completion,
    // unlike the blank texts below.
    Loaded comments = Load("# only\n\n   \n# comments\n");
    EXPECT_TRUE(comments.AllEmpty());
    EXPECT_TRUE(comments.Logged(kInfo, kDone));
    EXPECT_EQ(comments.level.players_origin_x, 7) << "no PlayerOrigin keeps the start cell";

    // No text, empty text and pure white space end the same way: an empty map, one warning and no
    // completion message.
    for (std::optional<std::string_view> text :
         {std::optional<std::string_view>(), std::optional<std::string_view>(""),
          std::optional<std::string_view>(" \r\n\t ")}) {
        Loaded blank = Load(text);
        EXPECT_TRUE(blank.AllEmpty());
        EXPECT_TRUE(blank.Logged(kWarn, "LoadMap: textFile is null/empty. Using empty map."));
        EXPECT_FALSE(blank.Logged(kInfo, kDone));
    }
}

TEST(MapSaverLoader, MessagesForBadLines) {
    struct Case {
        const char* text;
        hw::log::Level kind;
        const char* message;
        bool completes;
    };
    // None of these lines stops the load. Only a space separates fields, so "1\t2 3 4" has three
    // and is malformed. In PlayerOrigin, "1  2" splits into three fields instead of two. -0.5 is
    // cut to 0 before the range check, so that message shows (0,-1). "a=b=c" has two equals signs
    // and is not taken as a key line.
    const Case cases[] = {
        {"[Cells]\n30 4 2 0\n", kWarn, "LoadMap: Out-of-bounds cell (30,4), skipping.", true},
        {"[Cells]\n-1 0 2 0\n", kWarn, "LoadMap: Out-of-bounds cell (-1,0), skipping.", true},
        {"[Cells]\n1 2 3\n", kWarn, "LoadMap: Malformed cell line: 1 2 3", true},
        {"[Cells]\n1\t2 3 4\n", kWarn, "LoadMap: Malformed cell line: 1\\t2 3 4", true},
        {"PlayerOrigin=14\n", kWarn, "LoadMap: PlayerOrigin line not in 'x z' format: 14", true},
        {"PlayerOrigin=1  2\n", kWarn, "LoadMap: PlayerOrigin line not in 'x z' format: 1  2",
         true},
        {"PlayerOrigin=40 3\n", kWarn,
         "LoadMap: PlayerOrigin (40,3) is outside the store; keeping (7,9)", true},
        {"PlayerOrigin=-0.5 -1\n", kWarn,
         "LoadMap: PlayerOrigin (0,-1) is outside the store; keeping (7,9)", true},
        {"Music = loud\n", kInfo, "LoadMap: Unrecognized key='Music' value='loud'. Ignored.", true},
        {"=\n", kInfo, "LoadMap: Unrecognized key='' value=''. Ignored.", true},
        {"hello there\n", kInfo, "LoadMap: Ignoring line outside [Cells] section: hello there",
         true},
        {"a=b=c\n", kInfo, "LoadMap: Ignoring line outside [Cells] section: a=b=c", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Loaded m = Load(c.text);
        EXPECT_TRUE(m.Logged(c.kind, c.message));
        EXPECT_EQ(m.Logged(kInfo, kDone), c.completes);
        EXPECT_TRUE(m.AllEmpty());
        // A refused PlayerOrigin leaves both numbers alone, even where one of them was in range,
        // as 3 is in "40 3".
        EXPECT_EQ(m.level.players_origin_x, 7);
        EXPECT_EQ(m.level.players_origin_z, 9);
    }
}

TEST(MapSaverLoader, ParseFailuresEmptyTheWholeMap) {
    // A valid cell comes first in each text to show that it is lost as well. "3  4 2 0" splits
    // into five fields, enough to pass the field count, and then fails on the empty second one.
    // Cells take whole numbers only, so 3.5 fails here although PlayerOrigin accepts decimals. A
    // bad PlayerOrigin after the section has closed drops the cells too.
    const char* cases[] = {
        "[Cells]\n1 1 2 0\n3 4 2 256\n",  // rotation above 255
        "[Cells]\n1 1 2 0\n3 4 2 -1\n",
        "[Cells]\n1 1 2 0\n3 x 2 0\n",
        "[Cells]\n1 1 2 0\n3  4 2 0\n",  // two spaces make an empty field
        "[Cells]\n1 1 2 0\n3 4 99999999999 0\n",
        "[Cells]\n1 1 2 0\n3.5 4 2 0\n",
        "[Cells]\n1 1 2 0\n[EndCells]\nPlayerOrigin=a 2\n",
        "[Cells]\n1 1 2 0\n[EndCells]\nPlayerOrigin=nan 2\n",
        "[Cells]\n1 1 2 0\n[EndCells]\nPlayerOrigin=1e300 2\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Loaded m = Load(text);
        EXPECT_TRUE(m.AllEmpty()) << "cells read before the failure are dropped too";
        // Stops the test before lines[0] is read from an empty list. A single line also proves
        // that no completion message followed.
        ASSERT_EQ(m.lines.size(), 1u);
        EXPECT_EQ(m.lines[0].level, kWarn);
        EXPECT_EQ(m.lines[0].text.rfind(kParseError, 0), 0u) << m.lines[0].text;
        EXPECT_TRUE(m.lines[0].text.ends_with(". Using empty map."));
        EXPECT_EQ(m.level.players_origin_x, 7);
    }
}

TEST(MapSaverLoader, NumbersInTheInvariantFormat) {
    // A leading plus is allowed in both places, and PlayerOrigin may come before the cells.
    Loaded m = Load("PlayerOrigin=12.7 +3.99\n[Cells]\n+1 2 +3 4\n");
    EXPECT_EQ(m.level.players_origin_x, 12) << "truncated toward zero";
    EXPECT_EQ(m.level.players_origin_z, 3);
    EXPECT_EQ(m.grid.at(1, 2), position_contents(3, 4));
    Loaded comma = Load("PlayerOrigin=2,5 3\n");
    EXPECT_TRUE(comma.lines[0].text.starts_with(kParseError)) << "a comma is no decimal point";
}

TEST(MapSaverLoader, WrongSizedGridIsRepaired) {
    MapGrid grid(12, 30);
    MapLevelContext level;
    hw::log::Capture capture;
    MapSaverLoader::LoadMap("[Cells]\n1 1 2 0\n", grid, level);
    EXPECT_TRUE(capture.contains(
        hw::log::Level::Warning,
        "LoadMap: The map array size does not match GameController dimensions (30x30)."));
    // The repaired grid is empty: cell (1, 1) from the text is not loaded, so a caller with a
    // wrong-sized grid gets the right size but no map.
    EXPECT_TRUE(grid == MapGrid(30, 30));
}

TEST(MapSaverLoader, FillEmptyMap) {
    MapGrid grid(3, 3, position_contents(2, 1));
    MapSaverLoader::FillEmptyMap(grid, 4, 5);
    // The size is replaced along with the contents: 3 x 3 walls become 4 x 5 empty cells.
    EXPECT_TRUE(grid == MapGrid(4, 5));
}

TEST(MapSaverLoader, SavedFilesNeverReplaceEachOtherAndReadBack) {
    hw::TempDir dir;
    hw::log::Capture capture;
    // Two saves in quick succession into one folder must get different names. The test does not
    // create "maps" itself.
    auto first = MapSaverLoader::SaveMap("[Cells]\n1 1 2 0\n[EndCells]\n", dir / "maps");
    auto second = MapSaverLoader::SaveMap("[Cells]\n2 2 3 1\n[EndCells]\n", dir / "maps");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(
        capture.contains(hw::log::Level::Info, "SaveMap: Saved the store to " + first->string()));
    std::string error;
    EXPECT_EQ(MapSaverLoader::ReadMapFile(*first, error), "[Cells]\n1 1 2 0\n[EndCells]\n");
    EXPECT_EQ(MapSaverLoader::ReadMapFile(*second, error), "[Cells]\n2 2 3 1\n[EndCells]\n");
}

TEST(MapSaverLoader, UnreadableMapFilesGiveAnError) {
    hw::TempDir dir;
    // One byte over the limit, the smallest size that must be refused.
    hw::TempDir::write(dir / "huge.txt", std::string(MapSaverLoader::max_file_bytes + 1, '#'));
    struct Case {
        std::filesystem::path file;
        std::string error_part;
    };
    const Case cases[] = {{dir / "missing.txt", "does not exist"},
                          {dir.path(), "is not a file"},
                          {dir / "huge.txt", "is too large"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MapSaverLoader::ReadMapFile(c.file, error)) << c.file;
        // Only part of the message is compared, so the rest of the wording stays free.
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
}
