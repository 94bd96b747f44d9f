/*
 * Checks how a sound address such as Assets/Sounds/beep.wav becomes a clip: finding the recipe,
 * song or Ogg file behind it, making or decoding the sound, sharing it through the cache, and
 * saying why when that fails. The fixture builds a throwaway assets tree, points the loader at it
 * and empties the cache around each of its tests, because the root and the cache are shared by the
 * whole process. The decoder tests go past the loader and hand the bytes of tone.ogg, whole or cut
 * short, straight to decode_ogg.
 */
#include "engine/audio/clip_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_levels.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

const fs::path kData = HW_TEST_DATA;

// Replaces a file that already exists, so tests also use it to change a sound after it was loaded.
// The stream is a temporary, closed at the end of the statement, so the next read sees the whole
// text.
void write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A private assets root with one file of each kind.
class ClipLoader : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path() / "assets";
        write(root_ / "Sounds/beep.sfx", "layer sine\n freq 880\n length 0.1\n");
        write(root_ / "Music/tune - One (v2).song",
              "tempo 120\ninstrument i\n layer square\npattern p\n i C4 E4 G4 C5\norder p\n");
        fs::create_directories(root_ / "sfx/boss");
        fs::copy_file(kData / "tone.ogg", root_ / "sfx/boss/roar_1.ogg");
        set_assets_root(root_);
        // Clips are kept by address, and each test uses the same addresses under a new root;
        // without this a clip from an earlier root could answer.
        clear_clip_cache();
    }
    void TearDown() override {
        set_assets_root({});
        clear_clip_cache();
    }
    hw::TempDir dir_;
    fs::path root_;
};

// The extension in the address does not choose the kind of file: .wav finds a recipe, .mp3 finds a
// song or an Ogg file, and no extension at all works too.
TEST_F(ClipLoader, AddressesMapToFilesUnderTheRoot) {
    struct Case {
        const char* address;
        const char* file;
    };
    for (Case c : {Case{"Assets/Sounds/beep.wav", "Sounds/beep.sfx"},
                   Case{"Assets/Sounds/beep", "Sounds/beep.sfx"},
                   Case{"Assets/Music/tune - One (v2).mp3", "Music/tune - One (v2).song"},
                   Case{"Assets/sfx/boss/roar_1.mp3", "sfx/boss/roar_1.ogg"}}) {
        const auto file = resolve_audio_address(c.address);
        ASSERT_TRUE(file) << c.address;
        EXPECT_EQ(*file, root_ / c.file) << c.address;
    }
}

TEST_F(ClipLoader, UnsafeOrUnservedAddressesGiveNothing) {
    // This file really exists one level above the root, so the first address is refused for its
    // dots and not for want of a file.
    write(root_.parent_path() / "outside.sfx", "layer sine\n");
    // Several of these would reach beep.sfx if the path were tidied first; an address must be
    // spelled exactly, with no dot segments, doubled slashes, backslashes or other case.
    for (const char* address :
         {"Assets/../outside.mp3", "Assets/Sounds/../Sounds/beep.mp3", "Assets/./Sounds/beep.mp3",
          "Assets//Sounds/beep.mp3", "Assets/Sounds\\beep.mp3", "/Assets/Sounds/beep.mp3",
          "assets/Sounds/beep.mp3", "Sounds/beep.mp3", "Assets/Sounds/missing.mp3", "Assets/",
          "Assets/Sounds/", "Assets/Sounds/.mp3", "C:/Assets/Sounds/beep.mp3", ""}) {
        EXPECT_FALSE(resolve_audio_address(address)) << address;
    }
    fs::remove(root_.parent_path() / "outside.sfx");
}

TEST_F(ClipLoader, LoadsEachKindAndSharesClips) {
    // Open for the whole test, so the check at the end covers the recipe, the song and the Ogg
    // file together.
    log::Capture capture;
    const auto beep = LoadClip("Assets/Sounds/beep.wav");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->sample_rate(), kSynthSampleRate);
    EXPECT_NEAR(beep->length(), 0.15, 0.001);  // 0.1 s held plus the default release
    // Compares the handles and not the samples: both loads have to give the very same clip.
    EXPECT_EQ(LoadClip("Assets/Sounds/beep.mp3"), LoadClip("Assets/Sounds/beep.mp3"));

    const auto tune = LoadClip("Assets/Music/tune - One (v2).mp3");
    ASSERT_TRUE(tune);
    EXPECT_EQ(tune->name(), "tune - One (v2)");
    EXPECT_EQ(tune->channels(), 2);
    // Four steps of 0.125 s at tempo 120 make 0.5 s, and the release of the last note adds 0.05 s.
    EXPECT_NEAR(tune->length(), 0.5 + 0.05, 0.01);

    const auto roar = LoadClip("Assets/sfx/boss/roar_1.mp3");
    ASSERT_TRUE(roar);
    EXPECT_EQ(roar->sample_rate(), 22050);
    EXPECT_EQ(roar->channels(), 1);
    EXPECT_NEAR(roar->length(), 0.25, 0.01);
    EXPECT_NEAR(measure_levels(*roar).peak_db, -6.0, 0.5);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ClipLoader, ReloadsAfterTheCacheIsCleared) {
    const auto first = LoadClip("Assets/Sounds/beep.wav");
    ASSERT_TRUE(first);
    write(root_ / "Sounds/beep.sfx", "layer sine\n length 0.5\n");
    // The file has changed, but the cached clip still answers; the new text counts after the cache
    // is cleared, with 0.5 s held plus 0.05 s of release.
    EXPECT_EQ(LoadClip("Assets/Sounds/beep.wav"), first);
    clear_clip_cache();
    const auto reloaded = LoadClip("Assets/Sounds/beep.wav");
    ASSERT_TRUE(reloaded);
    EXPECT_NEAR(reloaded->length(), 0.55, 0.001);
}

// A step or a punch is played hundreds of times a level; it is read and made once.
TEST_F(ClipLoader, ASoundPlayedAgainIsNotMadeAgain) {
    // Looking up does not load: the answer is null until LoadClip has made the clip.
    EXPECT_EQ(FindLoadedClip("Assets/Sounds/beep.wav"), nullptr);
    // Keeps the bare address and lets the handle go, so finding the clip again below shows that
    // the cache itself keeps it alive.
    const void* first = LoadClip("Assets/Sounds/beep.wav").get();
    ASSERT_TRUE(first);
    write(root_ / "Sounds/beep.sfx", "layer sine\n length 0.5\n");
    const auto kept = FindLoadedClip("Assets/Sounds/beep.wav");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.get(), first);
    EXPECT_NEAR(LoadClip("Assets/Sounds/beep.wav")->length(), 0.15, 0.001);
}

// A misspelt setting costs a warning and the rest of the recipe still plays; a file that yields no
// sound at all gives null. Each case has its own capture, so a warning cannot be credited to the
// wrong file.
TEST_F(ClipLoader, BadFilesAreLoggedAndFallBack) {
    struct Case {
        const char* file;
        std::string content;
        bool loads;
        const char* logged;
    };
    const Case cases[] = {
        {"Sounds/typo.sfx", "layer sine\n lenght 0.1\n", true, "line 2: unknown setting lenght"},
        {"Sounds/empty.sfx", "# nothing here\n", false, "makes no sound"},
        {"Music/empty.song", "tempo 100\n", false, "makes no sound"},
        {"sfx/junk.ogg", "OggS not really a vorbis stream", false, "not a readable Ogg Vorbis"},
        {"sfx/none.ogg", "", false, "not a readable Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        write(root_ / c.file, c.content);
        log::Capture capture;
        // Turns Sounds/typo.sfx into Assets/Sounds/typo.mp3, so the loader has to find the real
        // kind of file by itself.
        const std::string address = "Assets/" + fs::path(c.file).replace_extension(".mp3").string();
        EXPECT_EQ(LoadClip(address) != nullptr, c.loads) << c.file;
        EXPECT_TRUE(capture.contains(log::Level::Warning, c.logged)) << c.file;
    }
    log::Capture capture;
    EXPECT_EQ(LoadClip("Assets/Sounds/nowhere.wav"), nullptr);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "Assets/Sounds/nowhere.wav"));
}

std::string ToneBytes() {
    std::ifstream in(kData / "tone.ogg", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A view and not a copy: the string must outlive the span, and keep must not exceed its size.
std::span<const unsigned char> Bytes(const std::string& s, size_t keep) {
    return std::span(reinterpret_cast<const unsigned char*>(s.data()), keep);
}

TEST(OggDecoder, TruncatedFileIsRejectedWithoutCrashing) {
    const std::string bytes = ToneBytes();
    // Makes sure that each length below is a real cut, and that half the file is more than the 100
    // bytes tried before it.
    ASSERT_GT(bytes.size(), 200u);
    for (size_t keep : {size_t(0), size_t(10), size_t(100), bytes.size() / 2}) {
        std::string problem;
        const auto clip = decode_ogg(Bytes(bytes, keep), "cut", problem);
        // Audio before the cut may still decode, so a clip is accepted if it is shorter than the
        // full 0.25 s; a refusal must carry this one message.
        if (clip) {
            EXPECT_LT(clip->length(), 0.25);
        } else {
            EXPECT_EQ(problem, "is not a readable Ogg Vorbis file") << keep;
        }
    }
}

TEST(OggDecoder, FilesLongerThanTheCapAreRefused) {
    const std::string bytes = ToneBytes();
    std::string problem;
    // The last argument is the cap in seconds: the 0.25 s tone is refused at 0.1 and passes at
    // 0.3.
    EXPECT_FALSE(decode_ogg(Bytes(bytes, bytes.size()), "long", problem, 0.1));
    EXPECT_EQ(problem, "lasts longer than 0.1 s");
    // Drops the first message, so that the empty string checked below can be put down to the
    // second call.
    problem.clear();
    const auto clip = decode_ogg(Bytes(bytes, bytes.size()), "fits", problem, 0.3);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(problem.empty());
    EXPECT_NEAR(clip->length(), 0.25, 0.01);
}

TEST_F(ClipLoader, AskedForTheReasonTheLoaderLogsNothing) {
    // This file is found but cannot be decoded, while narrate_9 is not found at all: both stages
    // must report through the pointer and leave the log alone.
    write(root_ / "sfx/narrate/narrate_0.ogg", "OggS but not really");
    struct Case {
        const char* address;
        const char* reason;
    };
    for (Case c : {Case{"Assets/sfx/narrate/narrate_0.mp3", "is not a readable Ogg Vorbis file"},
                   Case{"Assets/sfx/narrate/narrate_9.mp3",
                        "no sound serves the address Assets/sfx/narrate/narrate_9.mp3"}}) {
        log::Capture capture;
        std::string problem;
        EXPECT_FALSE(LoadClip(c.address, &problem)) << c.address;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_TRUE(capture.lines().empty()) << c.address;
    }
}

}  // namespace
}  // namespace hw
