/*
 * Checks that drawn posters outlive a run in a folder on disk and are served back only for the
 * recipe and size they were kept under. The fixture gives the cache a temporary folder, and
 * `NextRun` empties its memory, so a later lookup depends on the files alone. The tests go from
 * plain keeping and finding, through damaged entries, to a whole generator run on copied assets.
 */
#include "game/visuals/store_poster_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/headless/harness.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "game/level/gui_controller.h"
#include "game/visuals/store_graphic_generator.h"
#include "game/visuals/store_graphic_painter.h"

namespace {

namespace fs = std::filesystem;
using Pixels = StorePosterCache::Pixels;

constexpr int W = 64;

// A badge-like picture: clear corners, a flat disc, a soft edge.
std::shared_ptr<const Pixels> Picture(uint8_t shade) {
    // Zero filled, so each pixel outside the disc stays fully transparent.
    auto p = std::make_shared<Pixels>(static_cast<size_t>(W) * W * 4, 0);
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            // Squared distance from the centre (32, 32), compared with 20 * 20 = 400: x = 51 on
            // the middle row gives 361 and is painted, x = 52 gives 400 and is not.
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            uint8_t* px = p->data() + (static_cast<size_t>(y) * W + x) * 4;
            if (d < 20 * 20)
                px[0] = shade, px[1] = 40, px[2] = static_cast<uint8_t>(x), px[3] = 255;
        }
    return p;
}

class StorePosterCacheTest : public ::testing::Test {
protected:
    void SetUp() override { StorePosterCache::SetFolder(temp_.path() / "posters"); }
    // A later run: nothing in memory, the same folder.
    void NextRun() {
        // Resetting also forgets the folder, so it has to be set again afterwards.
        StorePosterCache::Reset();
        StorePosterCache::SetFolder(temp_.path() / "posters");
    }

    hw::TempDir temp_;
};

TEST_F(StorePosterCacheTest, ServesWhatItKeptAcrossRunsAndNeverForAnotherRecipe) {
    StorePosterCache::Keep("poster 1\nSHOP", W, W, Picture(200));
    NextRun();
    const auto served = StorePosterCache::Find("poster 1\nSHOP", W, W);
    ASSERT_TRUE(served);
    EXPECT_EQ(*served, *Picture(200));
    // Another text, another size: other recipes.
    EXPECT_FALSE(StorePosterCache::Find("poster 1\nSHOP!", W, W));
    // 32 x 128 has as many pixels as 64 x 64, so comparing the byte count alone would not tell the
    // two sizes apart.
    EXPECT_FALSE(StorePosterCache::Find("poster 1\nSHOP", W / 2, W * 2));
    // Without a folder only this run's posters are kept.
    StorePosterCache::Reset();
    EXPECT_FALSE(StorePosterCache::Find("poster 1\nSHOP", W, W));
    // A shade other than the 200 still on disk, so the match below can only come from memory.
    StorePosterCache::Keep("poster 1\nSHOP", W, W, Picture(9));
    EXPECT_EQ(*StorePosterCache::Find("poster 1\nSHOP", W, W), *Picture(9));
}

TEST_F(StorePosterCacheTest, DamagedEntriesAreDrawnAgainAndReplaced) {
    const std::string recipe = "poster 1\nMARKET";
    const fs::path entry = StorePosterCache::EntryPath(recipe);
    struct Case {
        const char* what;
        void (*damage)(const fs::path& entry, const fs::path& other);
    };
    const Case cases[] = {
        {"cut short",
         [](const fs::path& e, const fs::path&) { fs::resize_file(e, fs::file_size(e) - 3); }},
        {"a flipped pixel",
         [](const fs::path& e, const fs::path&) {
             std::fstream f(e, std::ios::binary | std::ios::in | std::ios::out);
             // Only the next-to-last byte changes and the length stays the same: in a file of 100
             // bytes this is offset 98.
             f.seekp(static_cast<std::streamoff>(fs::file_size(e) - 2));
             f.put('\x55');
         }},
        {"a run too long",
         [](const fs::path& e, const fs::path&) {
             std::fstream f(e, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(static_cast<std::streamoff>(fs::file_size(e) - 8));
             f.put('\x7f');
         }},
        {"empty", [](const fs::path& e, const fs::path&) { fs::resize_file(e, 0); }},
        {"not an entry",
         [](const fs::path& e, const fs::path&) { std::ofstream(e, std::ios::binary) << "hello"; }},
        {"another recipe's entry",
         [](const fs::path& e, const fs::path& other) {
             // The file is whole and has the right name but holds another recipe's content, so
             // finding it by path is not enough to serve it.
             fs::copy_file(other, e, fs::copy_options::overwrite_existing);
         }},
    };
    // Kept once for all cases: `NextRun` leaves the folder alone, so the file is still there to
    // copy in the last one.
    StorePosterCache::Keep("poster 1\nOTHER", W, W, Picture(3));
    const fs::path other = StorePosterCache::EntryPath("poster 1\nOTHER");
    for (const Case& c : cases) {
        // Each case starts from a whole entry, which must be on disk when `Keep` returns because
        // the damage is done to the file at once.
        StorePosterCache::Keep(recipe, W, W, Picture(100));
        c.damage(entry, other);
        // Without this the lookup could be answered from memory and never meet the damaged file.
        NextRun();
        hw::log::Capture capture;
        EXPECT_FALSE(StorePosterCache::Find(recipe, W, W)) << c.what;
        EXPECT_TRUE(capture.contains(hw::log::Level::Info, "drawing it again")) << c.what;
        // Drawn again and kept: the next run is served.
        StorePosterCache::Keep(recipe, W, W, Picture(100));
        NextRun();
        const auto served = StorePosterCache::Find(recipe, W, W);
        ASSERT_TRUE(served) << c.what;
        EXPECT_EQ(*served, *Picture(100)) << c.what;
    }
}

// A level start after the first takes its poster from the cache, the same pixels a frame later;
// a font or picture that changed makes it draw anew.
TEST_F(StorePosterCacheTest, TheGeneratorDrawsEachPosterOncePerVersionOfItsSources) {
    // A copy, so that the file times can be changed below without touching the source assets.
    hw::TempDir assets;
    fs::copy(HW_SOURCE_ASSETS "/Fonts", assets / "Fonts");
    fs::copy(HW_SOURCE_ASSETS "/Sprites", assets / "Sprites");
    // Runs the generator in a harness of its own and leaves in `frames` how many frames passed
    // before the poster arrived. After 200 frames it gives up and returns null.
    auto generate = [&](int& frames) {
        hw::Harness harness;
        hw::set_assets_root(assets.path());
        auto* generator = harness.scene().create("g")->add_component<StoreGraphicGenerator>();
        generator->generationSpeed = 64;
        std::shared_ptr<const GuiPicture> poster;
        generator->GenerateSprite("HOARDWICK MARKET", "\"Where the shelves fight back\"",
                                  [&](std::shared_ptr<const GuiPicture> p) { poster = p; });
        for (frames = 0; !poster && frames < 200; frames++) harness.frames(1);
        // Empties the painter's own caches, so that the next call can't gain from what this one
        // drew.
        StoreGraphicPainter::ResetCaches();
        return poster;
    };
    int drawn_frames = 0, served_frames = 0;
    const auto drawn = generate(drawn_frames);
    NextRun();
    const auto served = generate(served_frames);
    ASSERT_TRUE(drawn && served);
    EXPECT_EQ(served_frames, 1);
    EXPECT_GT(drawn_frames, 1);
    EXPECT_EQ(served->rgba, drawn->rgba);
    EXPECT_EQ(served->label, drawn->label);

    int frames = 0;
    for (const char* source : {"Fonts/Lobster-Regular.otf", "Sprites/poster_cart_fill.svg"}) {
        const fs::path file = assets / source;
        // The time moves an hour back, not forward: a source that merely differs, even by being
        // older, must count as changed.
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
        NextRun();
        ASSERT_TRUE(generate(frames)) << source;
        // Taking as many frames as the first drawing shows the poster was drawn anew, as a served
        // one takes a single frame.
        EXPECT_EQ(frames, drawn_frames) << source;
    }
}

}  // namespace
