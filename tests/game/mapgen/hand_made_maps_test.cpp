/*
 * Loads level 1 from its map file in the source assets and checks that the result can be played.
 * GenerateMap fills the store and the level context, and the checks then read both: the start
 * position from the context, the cells and cashiers from the store.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "game/mapgen/map_generator_detect_errors.h"
#include "game/mapgen/store_map.h"

namespace {
// Binary mode keeps the line endings as they are in the file. A file that can't be opened gives no
// value rather than an empty text.
std::optional<std::string> ReadResource(const std::string& name) {
    std::ifstream in(std::string(HW_SOURCE_ASSETS) + "/Resources/" + name + ".txt",
                     std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(HandMadeMaps, LevelOneIsAPlayableStore) {
    hw::log::Capture capture;
    StoreMap store;
    MapLevelContext ctx;
    ctx.level_number = 1;
    LevelRandom rand(1);
    store.GenerateMap(rand, ctx, ReadResource);
    // Stops the test here if the map was generated instead, since the exact counts below describe
    // the file.
    ASSERT_EQ(store.generation_tries, 0) << "the level uses its map file";
    EXPECT_FALSE(capture.contains(hw::log::Level::Warning, "LoadMap"));
    EXPECT_TRUE(capture.contains("LoadMap: Completed without exceptions."));

    EXPECT_TRUE(MapGeneratorDetectErrors::CanTraverseMap(store.scenery, ctx));
    // Comparing the two counts is stricter than the traversal check: a single walled-off free cell
    // makes them differ.
    EXPECT_EQ(MapGeneratorDetectErrors::CountReachableCells(store.scenery, ctx.players_origin_x,
                                                            ctx.players_origin_z),
              MapGeneratorDetectErrors::CountFreeCells(store.scenery))
        << "every free cell is reachable";
    EXPECT_TRUE(MapGeneratorDetectErrors::SufficientShelves(store.scenery));
    EXPECT_EQ(store.cashier_positions.size(), 12u);
    EXPECT_EQ(store.collect_required, 144);
    // Each pass checks one cell on each of the four sides of the 30 by 30 grid, so the outer wall
    // has no gap.
    for (int i = 0; i < 30; i++) {
        EXPECT_EQ(store.scenery.at(i, 0).obj_index, map_object::wall);
        EXPECT_EQ(store.scenery.at(i, 29).obj_index, map_object::wall);
        EXPECT_EQ(store.scenery.at(0, i).obj_index, map_object::wall);
        EXPECT_EQ(store.scenery.at(29, i).obj_index, map_object::wall);
    }
    // The eleven characters start in a zig-zag row facing forward (the direction a map file
    // leaves as it is): x = origin + I, z = origin + (I odd).
    for (int i = 0; i <= 10; i++)
        EXPECT_TRUE(store.is_free_cell(ctx.players_origin_x + i, ctx.players_origin_z + i % 2))
            << i;
    // Every cashier can be reached within the cashier check's reach from a free cell.
    for (const glm::vec3& p : store.cashier_positions) {
        bool near = false;
        // Looks at the cashier's own cell and its eight neighbours; one free cell among them is
        // enough.
        for (int dx = -1; dx <= 1; dx++)
            for (int dz = -1; dz <= 1; dz++)
                near |= store.is_free_cell(static_cast<int>(p.x) + dx, static_cast<int>(p.z) + dz);
        EXPECT_TRUE(near);
    }
}
