/*
 * Checks that files are tested for kind and size before their contents are used. The first test
 * calls read_file_checked() directly; the second puts folders where asset files belong and runs
 * each reader over them, expecting one log line and a harmless result. The last gives the picture
 * and sound loaders sources that ask for huge output. A log::Capture per step keeps the line
 * counts apart, and the assets root is process-wide, so the test that sets it also clears it.
 */
#include "engine/platform/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/anim/clip_library.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/bitmap.h"
#include "engine/render/model_mesh.h"
#include "engine/render/model_recipe.h"
#include "engine/render/sprite_images.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"

namespace {

TEST(FileBytes, RefusesEverythingButARegularFileOfAtMostTheCap) {
    hw::TempDir dir;
    hw::TempDir::write(dir.path() / "small.txt", "hello");
    hw::TempDir::write(dir.path() / "big.txt", std::string(2000, 'x'));
    std::filesystem::create_directory(dir.path() / "folder");
    // Opening a pipe that has no writer would block, and /dev/zero never ends, so the kind must be
    // known before reading; otherwise this test would hang.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero");
    // Links are followed: this one reads as the five bytes of small.txt, while "zero" is judged as
    // the device it points to.
    std::filesystem::create_symlink(dir.path() / "small.txt", dir.path() / "link");
    struct Case {
        const char* name;
        const char* problem;  // empty: read
    };
    for (const Case& c :
         {Case{"small.txt", ""}, Case{"link", ""},
          Case{"big.txt", "is larger than 1000 bytes (2000)"}, Case{"missing", "is missing"},
          Case{"folder", "is a folder, not a file"}, Case{"pipe", "is a pipe, not a file"},
          Case{"zero", "is a device, not a file"}}) {
        const hw::FileBytes f = hw::read_file_checked(dir.path() / c.name, 1000);
        EXPECT_EQ(f.problem, c.problem) << c.name;
        // Bytes are present exactly when problem is empty, so a caller may test either one.
        EXPECT_EQ(f.bytes.has_value(), f.problem.empty()) << c.name;
    }
    EXPECT_EQ(*hw::read_file_checked(dir.path() / "link", 1000).bytes, "hello");
}

// A folder where an asset file should be: one log line saying so, and the reader's fallback.
TEST(FileBytes, EveryAssetReaderRefusesAFolderWithOneLineAndFallsBack) {
    hw::TempDir dir;
    // create_directories, not create_directory, because the last name needs its parent Animations
    // made too.
    for (const char* name : {"thing.model", "picture.png", "picture.svg", "sound.sfx", "song.song",
                             "Animations/wave.clip"})
        std::filesystem::create_directories(dir.path() / name);
    hw::set_assets_root(dir.path());
    {
        hw::log::Capture log;
        const hw::ModelRecipe r = hw::load_model_recipe(dir.path() / "thing.model");
        // A recipe that could not be read still builds a mesh that is not empty, so the caller has
        // something to draw.
        EXPECT_FALSE(hw::build_model_mesh(r).empty());  // the placeholder box
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("thing.model is a folder, not a file; using a placeholder box"));
    }
    for (const char* picture : {"picture.png", "picture.svg"}) {
        hw::log::Capture log;
        EXPECT_FALSE(hw::load_picture(dir.path() / picture));
        EXPECT_EQ(log.lines().size(), 1u) << picture;
        EXPECT_TRUE(log.contains(std::string(picture) + " is a folder, not a file")) << picture;
    }
    {
        // load_png is also called directly, since it must refuse the folder with one line of its
        // own when load_picture is not in between.
        hw::log::Capture log;
        EXPECT_FALSE(hw::Bitmap::load_png(dir.path() / "picture.png"));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    for (const char* sound : {"sound.sfx", "song.song"}) {
        hw::log::Capture log;
        // The second argument is the name given to the clip; the log line is still expected to
        // hold the file's name.
        EXPECT_EQ(hw::load_clip_file(dir.path() / sound, sound), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << sound;
        EXPECT_TRUE(log.contains(std::string(sound) + " is a folder, not a file")) << sound;
    }
    {
        // A sprite sheet whose list of cells is a folder: the cell is not drawn, said once.
        hw::TempDir::write(dir.path() / "Sprites" / "sheet.svg",
                           R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
        // The picture sheet.svg is a good file here; just the cell list beside it is a folder, so
        // the failure comes from looking up "cell".
        std::filesystem::create_directories(dir.path() / "Sprites" / "sheet.sheet");
        hw::log::Capture log;
        EXPECT_FALSE(hw::load_sprite("sheet/cell"));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(
            log.contains("sheet.sheet is a folder, not a file; its cell \"cell\" is not drawn"));
        // Drops what load_sprite left in the shared store, so nothing from this temporary folder
        // outlives the step.
        hw::TextureStore::get().clear();
    }
    {
        hw::log::Capture log;
        // Reset before, so that "wave" is looked up in this assets root and not answered from
        // earlier use, and again after, so the failed lookup is not kept for other tests.
        hw::ClipLibrary::reset();
        EXPECT_EQ(hw::ClipLibrary::get("wave"), nullptr);
        // Counts the matching line rather than all lines, so other messages from loading the
        // library do not matter here.
        EXPECT_EQ(log.count("is a folder, not a file"), 1u);
        hw::ClipLibrary::reset();
    }
    hw::set_assets_root({});
}

TEST(FileBytes, PicturesAndSoundsAreSizedBeforeAnythingIsAllocated) {
    hw::TempDir dir;
    struct Case {
        const char* svg;
        const char* problem;
    };
    // The scale counts towards the limit: 100000 at scale 2.0 asks for 200000 pixels a side. A
    // size in cm, a size given just on an inner rect and text that is no SVG all count as no size
    // in pixels.
    for (
        const Case& c : {
            Case{R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"/>)",
                 "asks for 200000x200000 pixels; at most 4096 a side"},
            Case{R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e300 4"/>)",
                 "at most 4096 a side"},
            Case{R"(<svg xmlns="http://www.w3.org/2000/svg" width="20cm" height="2"/>)",
                 "declares no size in pixels"},
            Case{
                R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9e9" height="9e9"/></svg>)",
                "declares no size in pixels"},
            Case{"not an svg at all", "declares no size in pixels"},
        }) {
        hw::TempDir::write(dir.path() / "big.svg", c.svg);
        hw::log::Capture log;
        EXPECT_FALSE(hw::load_picture(dir.path() / "big.svg", 2.0f)) << c.svg;
        EXPECT_TRUE(log.contains(c.problem)) << c.svg;
        EXPECT_EQ(log.lines().size(), 1u) << c.svg;
    }
    hw::TempDir::write(dir.path() / "fine.svg",
                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
                       R"(<rect width="64" height="32" fill="#f00"/></svg>)");
    const auto fine = hw::load_picture(dir.path() / "fine.svg", 2.0f);
    ASSERT_TRUE(fine);
    // 64x32 at scale 2.0 gives 128x64, which shows that the limits let an ordinary picture
    // through.
    EXPECT_EQ(fine->width, 128);
    EXPECT_EQ(fine->height, 64);

    // A recipe asking for a billion seconds makes the longest sound there is, and says so.
    hw::TempDir::write(dir.path() / "long.sfx", "layer sine\n freq 440\n length 1e9\n");
    hw::log::Capture log;
    const auto clip = hw::load_clip_file(dir.path() / "long.sfx", "long");
    ASSERT_NE(clip, nullptr);
    // One second looser than the 30 s the log line names; without the cut the clip would be a
    // billion seconds long.
    EXPECT_LE(clip->length(), 31.0);
    EXPECT_TRUE(log.contains("line 3: length 1e9 s cut to 30 s"));
}

}  // namespace
