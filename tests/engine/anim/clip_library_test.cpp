/*
 * Checks how clips are found by name, shared, replaced from code and refused, using log captures
 * to test the messages. The library and the assets root are static state, so the fixture resets
 * both between tests. A test either asks for a clip under the default root or first writes one
 * clip file to a temporary folder and points the root there.
 */
#include "engine/anim/clip_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"

using namespace hw;

namespace {

class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ClipLibrary::reset(); }
    void TearDown() override {
        ClipLibrary::reset();
        // The root outlives the fixture, so it is cleared here and not left pointing into temp_
        // for the next test.
        set_assets_root({});
    }
    // A private assets folder holding one clip file.
    void use_folder_with(const std::string& name, const std::string& text) {
        // Call this before the first get of the name, because a name is read once and then served
        // from memory.
        dir_ = temp_.path() / "assets";
        std::filesystem::create_directories(dir_ / "Animations");
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before anything reads it. Binary mode keeps the line ends exactly as given.
        std::ofstream(dir_ / "Animations" / (name + ".clip"), std::ios::binary) << text;
        set_assets_root(dir_);
    }
    hw::TempDir temp_;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(ClipLibraryTest, LoadsByNameOnceAndShares) {
    auto a = ClipLibrary::get("test-bounce");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "test-bounce");
    EXPECT_EQ(a->wrap, WrapMode::Loop);
    EXPECT_FLOAT_EQ(a->length, 1.0f);
    EXPECT_EQ(a->tracks.size(), 2u);
    // Compares pointers, so a second parse with equal contents would still fail.
    EXPECT_EQ(ClipLibrary::get("test-bounce"), a) << "read once, then shared";
}

TEST_F(ClipLibraryTest, MissingClipIsLoggedOnce) {
    log::Capture capture;
    EXPECT_EQ(ClipLibrary::get("no-such-clip"), nullptr);
    EXPECT_EQ(ClipLibrary::get("no-such-clip"), nullptr);
    // One message for two calls: the miss itself has to be remembered.
    EXPECT_EQ(capture.count("Animation clip \"no-such-clip\""), 1u);
}

TEST_F(ClipLibraryTest, NamesThatCouldLeaveTheFolderAreRefused) {
    for (const char* bad :
         {"", "../secret", "a/../../b", "/etc/passwd", "a\\b", "a//b", "a/", "./a", "C:/x"}) {
        EXPECT_FALSE(ClipLibrary::valid_name(bad)) << bad;
        // A fresh capture for each name, so a message about an earlier name cannot satisfy this
        // check.
        log::Capture capture;
        EXPECT_EQ(ClipLibrary::get(bad), nullptr) << bad;
        EXPECT_TRUE(capture.contains(log::Level::Error, "is not allowed")) << bad;
    }
    // "a..b" passes because its dots sit inside a longer path part. Searching the whole name for
    // ".." would wrongly refuse it.
    for (const char* good : {"intro-gui-anm", "boss/stomp", "tp location 0", "a..b"})
        EXPECT_TRUE(ClipLibrary::valid_name(good)) << good;
}

TEST_F(ClipLibraryTest, FileNameWinsOverTheNameInside) {
    // The unknown statement is on the third line, hence ":3:" in the message below, and the clip
    // is still returned.
    use_folder_with("times-up", "clip other\nlength 2\nbogus line\n");
    log::Capture capture;
    auto clip = ClipLibrary::get("times-up");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "times-up");
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_TRUE(capture.contains("names itself \"other\""));
    EXPECT_TRUE(capture.contains("Animations/times-up.clip:3: unknown statement \"bogus\""));
}

TEST_F(ClipLibraryTest, CodeClipsReplaceFileClips) {
    AnimationClip clip;
    clip.name = "test-bounce";
    clip.length = 4;
    ClipLibrary::add(clip);
    const auto code_clip = ClipLibrary::get("test-bounce");
    ASSERT_NE(code_clip, nullptr);
    EXPECT_FLOAT_EQ(code_clip->length, 4.0f);
    // Drops the clip added from code, so the next get reads the file again and its length goes
    // from 4 back to 1.
    ClipLibrary::reset();
    const auto file_clip = ClipLibrary::get("test-bounce");
    ASSERT_NE(file_clip, nullptr);
    EXPECT_FLOAT_EQ(file_clip->length, 1.0f);
}

TEST_F(ClipLibraryTest, AnEmptyClipIsLoggedAndPlaysAsAPause) {
    use_folder_with("nothing", "clip nothing\nlength 1.5\n");
    log::Capture capture;
    auto clip = ClipLibrary::get("nothing");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 1.5f);
    EXPECT_EQ(capture.count("moves nothing and sends no event"), 1u);
}
