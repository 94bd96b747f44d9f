/*
 * Runs store generation end to end from a seeded level start and checks the result, its text dump
 * and its log lines. The random source and level context come as a pair from AtMapStart and go
 * into GenerateMap with a resource lookup, which decides the path: a lookup that finds nothing
 * leaves the work to the generators, while one that returns text for the level's name replaces
 * them. Log captures must be alive before the calls whose lines they count.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "game/mapgen/map_generator_detect_errors.h"
#include "game/mapgen/map_saver_loader.h"
#include "game/mapgen/mapgen_test_support.h"
#include "game/mapgen/store_dump_writer.h"
#include "game/mapgen/store_map.h"

using mapgen_test::AtMapStart;

namespace {
ResourceLookup NoFiles() {
    return [](const std::string&) { return std::optional<std::string>(); };
}
}  // namespace

TEST(StorePipeline, Levels1To200GenerateUsableStoresThatDumpAndReadBack) {
    hw::log::Capture capture;
    std::map<int, int> triesSeen;
    for (int level = 1; level <= 200; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto [rand, ctx] = AtMapStart(level);
        StoreMap store;
        store.GenerateMap(rand, ctx, NoFiles());
        triesSeen[store.generation_tries]++;

        ASSERT_GE(store.generation_tries, 1);
        ASSERT_LE(store.generation_tries, StoreMap::max_retries);
        // Only a count below the limit shows that an attempt passed its checks, so at the limit
        // nothing is asked of them.
        if (store.generation_tries < StoreMap::max_retries) {
            EXPECT_TRUE(MapGeneratorDetectErrors::CanTraverseMap(store.scenery, ctx));
            EXPECT_TRUE(MapGeneratorDetectErrors::SufficientShelves(store.scenery));
        }
        // The grid is square, so one index walks all four edges; the corners are simply checked
        // twice.
        for (int i = 0; i < StoreMap::map_w; i++) {
            EXPECT_EQ(store.scenery.at(i, 0).obj_index, map_object::wall);
            EXPECT_EQ(store.scenery.at(i, StoreMap::map_w - 1).obj_index, map_object::wall);
            EXPECT_EQ(store.scenery.at(0, i).obj_index, map_object::wall);
            EXPECT_EQ(store.scenery.at(StoreMap::map_w - 1, i).obj_index, map_object::wall);
        }
        // Cashier cells come in whole groups of four. Zero also passes this test, hence the
        // separate check for an empty list.
        EXPECT_EQ(store.cashier_positions.size() % 4, 0u);
        EXPECT_FALSE(store.cashier_positions.empty());
        EXPECT_FALSE(store.placed_rolls.empty());
        // The start direction cycles with the level: level 1 gives 4 % 4 = 0, level 4 gives 3 and
        // level 5 is back at 0.
        EXPECT_EQ(static_cast<int>(ctx.start_direction_t), (level + 3) % 4);

        StoreDump dump;
        dump.level = level;
        dump.store_difficulty = ctx.store_difficulty;
        dump.players_origin_x = ctx.players_origin_x;
        dump.players_origin_z = ctx.players_origin_z;
        dump.start_direction_t = ctx.start_direction_t;
        dump.tries = store.generation_tries;
        dump.collect_required = store.collect_required;
        dump.rolls = store.placed_rolls;
        const std::string text = StoreDumpWriter::Write(dump, store.scenery);

        // The grid and context start fresh, so whatever matches below can only have come from the
        // text.
        MapGrid back(StoreMap::map_w, StoreMap::map_w);
        MapLevelContext read;
        MapSaverLoader::LoadMap(text, back, read);
        ASSERT_TRUE(back == store.scenery);
        EXPECT_EQ(read.players_origin_x, ctx.players_origin_x);
        EXPECT_EQ(read.players_origin_z, ctx.players_origin_z);
    }
    EXPECT_GE(triesSeen[1], 180) << "nearly every store passes its checks at once";
    // The capture spans the whole loop, so this is one read-back per level; generating without a
    // file must add no such line.
    EXPECT_EQ(capture.count("LoadMap: Completed without exceptions."), 200u);
    EXPECT_FALSE(capture.contains(hw::log::Level::Warning, "LoadMap"));
}

TEST(StorePipeline, SameLevelGivesTheSameStore) {
    auto make = [](int level) {
        auto [rand, ctx] = AtMapStart(level);
        StoreMap store;
        store.GenerateMap(rand, ctx, NoFiles());
        // One further draw stands in for the state of the random source: equal stores made with
        // differing numbers of draws would most likely part here.
        return std::make_pair(store.scenery, rand.Next(1 << 30));
    };
    for (int level : {1, 9, 57}) {
        auto a = make(level);
        auto b = make(level);
        EXPECT_TRUE(a.first == b.first) << level;
        EXPECT_EQ(a.second, b.second) << "the random source must end in the same state";
    }
}

TEST(StorePipeline, RetriesAreLoggedOnlyAfterTheFirstAttempt) {
    struct Case {
        int level;
        int tries;
    };
    // Levels found by running the pipeline: 977 needs three attempts, 1 needs one.
    for (Case c : {Case{977, 3}, Case{1, 1}}) {
        // A capture per case keeps one level's retry line out of the next level's count.
        hw::log::Capture capture;
        auto [rand, ctx] = AtMapStart(c.level);
        MapGrid grid;
        std::vector<RoomData> rooms;
        RoomStyleGrid styles;
        EXPECT_EQ(StoreMap::GenerateMap(grid, rooms, styles, rand, ctx, NoFiles()), c.tries);
        // The line is written once per generation, not once per retry: three tries still give a
        // count of 1.
        EXPECT_EQ(capture.count("TOOK MORE THAN 1 TRY"), c.tries > 1 ? 1u : 0u);
        if (c.tries > 1) {
            EXPECT_TRUE(capture.contains("TOOK MORE THAN 1 TRY TO GENERATE MAP! tries=" +
                                         std::to_string(c.tries)));
        }
        EXPECT_TRUE(MapGeneratorDetectErrors::CanTraverseMap(grid, ctx));
        EXPECT_FALSE(rooms.empty());
    }
}

TEST(StorePipeline, MapFileBypassesGeneratorsAndChecks) {
    std::vector<std::string> asked;
    // A cell row holds two coordinates and then the cell's two values, so "6 5 3 1" puts
    // position_contents(3, 1) at (6, 5). Cells without a row keep their default.
    const std::string file =
        "PlayerOrigin=3 4\n[Cells]\n0 0 2 0\n5 5 2 0\n5 6 2 0\n6 5 3 1\n[EndCells]\n";
    ResourceLookup resources = [&](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (name == "Level12") return file;
        if (name == "Level13") return std::string("[Cells]\n1 1 x 0\n");
        return std::nullopt;
    };

    hw::log::Capture capture;
    StoreMap store;
    MapLevelContext ctx;
    ctx.level_number = 12;
    ctx.start_direction_t = start_direction::left;
    LevelRandom rand(12);
    store.GenerateMap(rand, ctx, resources);
    EXPECT_EQ(asked, (std::vector<std::string>{"Level12"}));
    // Zero tells a loaded map from a generated one, which counts at least one try.
    EXPECT_EQ(store.generation_tries, 0);
    EXPECT_EQ(ctx.players_origin_x, 3);
    EXPECT_EQ(ctx.players_origin_z, 4);
    EXPECT_EQ(ctx.start_direction_t, start_direction::left) << "the file never sets it";
    EXPECT_EQ(store.scenery.at(6, 5), position_contents(3, 1));
    EXPECT_EQ(store.scenery.at(1, 1), position_contents());
    EXPECT_EQ(store.room_data.size(), 1u) << "rooms are still detected";
    EXPECT_FALSE(capture.contains("TOOK MORE THAN"));

    // A malformed file still bypasses generation: an empty store, one room.
    StoreMap broken;
    ctx.level_number = 13;
    broken.GenerateMap(rand, ctx, resources);
    EXPECT_EQ(broken.generation_tries, 0);
    EXPECT_TRUE(broken.scenery == MapGrid(30, 30));
    EXPECT_EQ(broken.room_data.size(), 1u);
    // All 30 * 30 = 900 cells count as empty, as the bad row left nothing in the grid.
    EXPECT_EQ(broken.empty_spaces.size(), 900u);
    EXPECT_TRUE(broken.placed_rolls.empty());
}
