/*
 * Checks the cache that keeps drawn pictures in memory and in a folder, keyed by a recipe text.
 * The first tests use PictureCache directly, with small made-up pictures and damaged entry files;
 * the later ones go through load_picture and StoreGraphicGenerator, which use the cache
 * themselves. The cache is process-wide, so a new run of the program is imitated by resetting it
 * and naming the same folder again.
 */
#include "engine/platform/picture_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/core/log.h"
#include "engine/headless/harness.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/sprite_images.h"
#include "game/level/gui_controller.h"
#include "game/visuals/store_graphic_generator.h"
#include "game/visuals/store_graphic_painter.h"
#include "support/cache_entry_damage.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Picture = PictureCache::Picture;

constexpr int W = 64;

// A badge-like picture: clear corners, a flat disc, a soft edge.
std::shared_ptr<const Picture> Badge(uint8_t shade, int width = W) {
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = W;
    p->rgba.assign(static_cast<size_t>(width) * W * 4, 0);
    for (int y = 0; y < W; y++)
        for (int x = 0; x < width; x++) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            uint8_t* px = p->rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            if (d < 20 * 20)
                px[0] = shade, px[1] = 40, px[2] = static_cast<uint8_t>(x), px[3] = 255;
        }
    return p;
}

// False when either is null, so a miss in the cache fails the check instead of crashing it.
bool Same(const std::shared_ptr<const Picture>& a, const std::shared_ptr<const Picture>& b) {
    return a && b && a->width == b->width && a->height == b->height && a->rgba == b->rgba;
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { PictureCache::SetFolder(temp_.path() / "pictures"); }
    // A later run: nothing in memory, the same folder.
    void NextRun() {
        // Reset() drops the folder along with the pictures in memory, so SetFolder() must follow
        // it or nothing would be read from disk.
        PictureCache::Reset();
        PictureCache::SetFolder(temp_.path() / "pictures");
    }

    TempDir temp_;
};

TEST_F(PictureCacheTest, ServesWhatItKeptAcrossRunsAndNeverForAnotherRecipe) {
    // The two recipes share their first line and differ after the line break, so the whole text
    // has to take part in the key. The second picture is also wider, which checks that the size is
    // stored too.
    PictureCache::Keep("poster 1\nSHOP", Badge(200));
    PictureCache::Keep("poster 1\nWIDE", Badge(7, 2 * W));
    NextRun();
    EXPECT_TRUE(Same(PictureCache::Find("poster 1\nSHOP"), Badge(200)));
    EXPECT_TRUE(Same(PictureCache::Find("poster 1\nWIDE"), Badge(7, 2 * W)));
    EXPECT_FALSE(PictureCache::Find("poster 1\nSHOP!"));
    // What is read from disk is remembered: a retry is served with the entry gone.
    fs::remove(PictureCache::EntryPath("poster 1\nSHOP"));
    EXPECT_TRUE(Same(PictureCache::Find("poster 1\nSHOP"), Badge(200)));
    // Without a folder only what was to be remembered is kept, for this run.
    PictureCache::Reset();
    EXPECT_FALSE(PictureCache::Find("poster 1\nSHOP"));
    // Write() goes to the folder alone, so without one it leaves nothing behind, whereas Keep()
    // below also remembers the picture in memory.
    PictureCache::Write("poster 1\nSHOP", *Badge(9));
    EXPECT_FALSE(PictureCache::Find("poster 1\nSHOP"));
    EXPECT_FALSE(PictureCache::Read("poster 1\nSHOP"));
    PictureCache::Keep("poster 1\nSHOP", Badge(9));
    EXPECT_TRUE(Same(PictureCache::Find("poster 1\nSHOP"), Badge(9)));
}

TEST_F(PictureCacheTest, DamagedEntriesAreDrawnAgainAndReplaced) {
    const std::string recipe = "poster 1\nMARKET";
    const fs::path entry = PictureCache::EntryPath(recipe);
    std::vector<cache_test::EntryDamage> cases = cache_test::CommonEntryDamages();
    cases.push_back({"a flipped pixel", [](const fs::path& e, const fs::path&) {
                         cache_test::PutNearEnd(e, 2, '\x55');
                     }});
    cases.push_back({"a run too long", [](const fs::path& e, const fs::path&) {
                         cache_test::PutNearEnd(e, 8, '\x7f');
                     }});
    // A sound entry of another recipe, handed to each damage function as its second argument.
    PictureCache::Keep("poster 1\nOTHER", Badge(3));
    const fs::path other = PictureCache::EntryPath("poster 1\nOTHER");
    for (const cache_test::EntryDamage& c : cases) {
        // Starts each round from a good entry, so that one kind of damage is tested at a time.
        PictureCache::Keep(recipe, Badge(100));
        c.damage(entry, other);
        // Without this the picture would be served from memory and the damaged file never read.
        NextRun();
        log::Capture capture;
        // A damaged entry counts as a miss and is logged as information, because the picture can
        // simply be drawn again.
        EXPECT_FALSE(PictureCache::Find(recipe)) << c.what;
        EXPECT_TRUE(capture.contains(log::Level::Info, "drawing it again")) << c.what;
        // Drawn again and kept: the next run is served.
        PictureCache::Keep(recipe, Badge(100));
        NextRun();
        EXPECT_TRUE(Same(PictureCache::Find(recipe), Badge(100))) << c.what;
    }
}

// A vector picture is drawn once per text and size: a changed picture is drawn anew.
TEST_F(PictureCacheTest, VectorPicturesAreDrawnOncePerTextAndSize) {
    const fs::path file = temp_ / "box.svg";
    TempDir::write(file,
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\">"
                   "<rect width=\"8\" height=\"4\" fill=\"#FF0000\"/></svg>");
    const auto drawn = load_picture(file, 2.0f);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width, 16);
    // One picture drawn, one entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_ / "pictures"), {}), 1);
    NextRun();
    const auto served = load_picture(file, 2.0f);
    ASSERT_TRUE(served);
    // Equal pixels alone would not prove a hit, since a new drawing would look the same; the count
    // of two further down shows that this load added no entry.
    EXPECT_EQ(served->rgba, drawn->rgba);
    // The same text at another scale is a separate entry.
    EXPECT_TRUE(load_picture(file, 1.0f));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_ / "pictures"), {}), 2);
    // Same path, same size, other colour: the entry must depend on the contents of the file, not
    // on its name.
    TempDir::write(file,
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\">"
                   "<rect width=\"8\" height=\"4\" fill=\"#0000FF\"/></svg>");
    const auto changed = load_picture(file, 2.0f);
    ASSERT_TRUE(changed);
    // Opaque blue; a stale entry would give red.
    EXPECT_EQ(changed->pixel(3, 3), glm::u8vec4(0, 0, 255, 255));
}

// A level start after the first takes its poster from the cache, the same pixels a frame later;
// a font or picture that changed makes it draw anew.
TEST_F(PictureCacheTest, TheGeneratorDrawsEachPosterOncePerVersionOfItsSources) {
    // Works on a copy, because the test changes file times below. fs::copy without the recursive
    // option takes the files directly in each folder.
    TempDir assets;
    fs::copy(HW_SOURCE_ASSETS "/Fonts", assets / "Fonts");
    fs::copy(HW_SOURCE_ASSETS "/Sprites", assets / "Sprites");
    // One program run: a new harness and generator with the same picture folder and assets. It
    // returns the poster, null if none came, and sets frames to the number of frames waited.
    auto generate = [&](int& frames) {
        Harness harness;
        PictureCache::SetFolder(temp_.path() / "pictures");
        set_assets_root(assets.path());
        auto* generator = harness.scene().create("g")->add_component<StoreGraphicGenerator>();
        generator->generationSpeed = 64;
        std::shared_ptr<const GuiPicture> poster;
        generator->GenerateSprite("HOARDWICK MARKET", "\"Where the shelves fight back\"",
                                  [&](std::shared_ptr<const GuiPicture> p) { poster = p; });
        // The limit of 200 frames ends the wait when no poster is delivered; the null poster then
        // fails the assertion at the caller.
        for (frames = 0; !poster && frames < 200; frames++) harness.frames(1);
        StoreGraphicPainter::ResetCaches();
        return poster;
    };
    int drawn_frames = 0, served_frames = 0;
    const auto drawn = generate(drawn_frames);
    const auto served = generate(served_frames);
    ASSERT_TRUE(drawn && served);
    EXPECT_EQ(served_frames, 1);
    // Drawing must take more than the one frame a cached poster takes, or the frame counts could
    // not tell the two apart.
    EXPECT_GT(drawn_frames, 1);
    EXPECT_EQ(served->rgba, drawn->rgba);
    EXPECT_EQ(served->label, drawn->label);

    int frames = 0;
    for (const char* source : {"Fonts/Lobster-Regular.otf", "Sprites/poster_cart_fill.svg"}) {
        const fs::path file = assets / source;
        // Just the modification time changes, and it moves backwards: a time that differs must
        // count as a new version, not just a later one.
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
        ASSERT_TRUE(generate(frames)) << source;
        // As many frames as the first drawing means that the poster was drawn in full again. The
        // poster kept in the first round must not serve the second, where the picture file changes
        // as well.
        EXPECT_EQ(frames, drawn_frames) << source;
    }
}

}  // namespace
}  // namespace hw
