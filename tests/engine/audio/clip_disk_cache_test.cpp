#include "engine/audio/clip_disk_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <span>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"
#include "support/cache_entry_damage.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<const AudioClip> ramp(int length) {
    std::vector<int16_t> samples;
    for (int i = 0; i < 2 * length; i++) samples.push_back(static_cast<int16_t>(i * 7 - 300));
    return std::make_shared<const AudioClip>("ramp", 44100, 2, std::move(samples));
}

// Longer than a streamed clip.
constexpr int kLong = 16 * 44100;

class ClipDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = temp_.path() / "cache"; }

    // The clip for a recipe, counting the syntheses it needed.
    std::shared_ptr<const AudioClip> get(const ClipDiskCache& cache, std::string_view recipe,
                                         int length = 100) {
        return cache.get_or_make(".sfx", recipe, "ramp", [&] {
            makes_++;
            return ramp(length);
        });
    }

    hw::TempDir temp_;
    fs::path dir_;
    int makes_ = 0;
};

TEST_F(ClipDiskCacheTest, ServesWhatItMadeOnceAcrossRuns) {
    const auto made = get(ClipDiskCache(dir_), "layer sine\n");
    // A later run: a cache of its own over the same folder.
    const auto served = get(ClipDiskCache(dir_), "layer sine\n");
    EXPECT_EQ(makes_, 1);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->name(), "ramp");
    EXPECT_EQ(served->channels(), 2);
    EXPECT_EQ(served->sample_rate(), 44100);
    EXPECT_TRUE(std::equal(made->samples().begin(), made->samples().end(),
                           served->samples().begin(), served->samples().end()));
}

TEST_F(ClipDiskCacheTest, AChangedRecipeIsNeverServedTheOldClip) {
    const ClipDiskCache cache(dir_);
    get(cache, "layer sine\n freq 440\n", 100);
    const auto changed = get(cache, "layer sine\n freq 441\n", 50);
    EXPECT_EQ(makes_, 2);
    EXPECT_EQ(changed->frames(), 50u);
    // The same bytes as another kind of file are another recipe too.
    cache.get_or_make(".song", "layer sine\n freq 441\n", "ramp", [&] {
        makes_++;
        return ramp(10);
    });
    EXPECT_EQ(makes_, 3);
}

// Long clips are checked a piece at a time and played from their entry, short ones are read
// whole: damage is caught either way.
TEST_F(ClipDiskCacheTest, DamagedEntriesAreMadeAgainAndReplaced) {
    const std::string recipe = "layer saw\n";
    const ClipDiskCache cache(dir_);
    const fs::path entry = cache.entry_path(".sfx", recipe);
    std::vector<cache_test::EntryDamage> cases = cache_test::CommonEntryDamages();
    cases.push_back({"a flipped sample", [](const fs::path& e, const fs::path&) {
                         cache_test::PutNearEnd(e, 10, '\x55');
                     }});
    cases.push_back({"only a header's worth",
                     [](const fs::path& e, const fs::path&) { fs::resize_file(e, 20); }});
    get(cache, "layer square\n", 30);
    const fs::path other = cache.entry_path(".sfx", "layer square\n");
    for (const int length : {100, kLong}) {
        fs::remove(entry);
        get(cache, recipe, length);
        for (const cache_test::EntryDamage& c : cases) {
            makes_ = 0;
            c.damage(entry, other);
            log::Capture capture;
            const auto clip = get(cache, recipe, length);
            EXPECT_EQ(makes_, 1) << c.what << ", " << length;
            EXPECT_EQ(clip->frames(), static_cast<size_t>(length)) << c.what;
            EXPECT_TRUE(capture.contains(log::Level::Info, "making it again")) << c.what;
            // Replaced: the next run is served again.
            get(cache, recipe, length);
            EXPECT_EQ(makes_, 1) << c.what << ", " << length;
        }
    }
}

TEST_F(ClipDiskCacheTest, ALongClipIsPlayedFromItsEntryNotHeld) {
    const ClipDiskCache cache(dir_);
    const auto expected = ramp(kLong);
    // Made: once written, the clip is served from its entry and the synthesis is let go.
    const auto made = get(cache, "layer sine\n", kLong);
    // A later run.
    const auto served = get(ClipDiskCache(dir_), "layer sine\n", kLong);
    EXPECT_EQ(makes_, 1);
    for (const auto& clip : {made, served}) {
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->streamed());
        EXPECT_TRUE(clip->samples().empty());
        ASSERT_EQ(clip->frames(), expected->frames());
        // Read in pieces that straddle the end, as a looping source reads it.
        std::vector<int16_t> piece(2 * 5000);
        for (size_t first : {size_t{0}, size_t{123457}, expected->frames() - 2000}) {
            clip->read(first, piece);
            for (size_t i = 0; i < piece.size(); i++) {
                const size_t at = 2 * first + i;
                const int16_t want = at < expected->samples().size() ? expected->samples()[at] : 0;
                ASSERT_EQ(piece[i], want) << "sample " << at;
            }
        }
    }
    // A short clip stays in memory.
    EXPECT_FALSE(get(cache, "layer saw\n", 100)->streamed());
}

// A song is written into its entry as it is made, a piece at a time, and then played from it.
TEST_F(ClipDiskCacheTest, ASoundMadeInPiecesGoesStraightIntoItsEntry) {
    std::vector<int16_t> wave;
    for (int i = 0; i < 2 * kLong; i++) wave.push_back(static_cast<int16_t>(i % 30011 - 15000));
    const auto expected = std::make_shared<const AudioClip>("wave", 44100, 2, std::move(wave));
    int made = 0;
    // As float pieces of 0.1 s.
    auto make = [&](const ClipDiskCache::Pieces& sink) {
        made++;
        const auto samples = expected->samples();
        std::vector<float> piece;
        for (size_t first = 0; first < samples.size(); first += 8820) {
            piece.clear();
            for (size_t i = first; i < std::min(samples.size(), first + 8820); i++)
                piece.push_back(static_cast<float>(samples[i]) / 32767.0f);
            sink(piece, samples.size());
        }
    };
    const auto in_memory = ClipDiskCache({}).get_or_make_pieces(".song", "x", "x", 44100, 2, make);
    ASSERT_TRUE(in_memory);
    EXPECT_FALSE(in_memory->streamed());
    EXPECT_TRUE(std::equal(in_memory->samples().begin(), in_memory->samples().end(),
                           expected->samples().begin(), expected->samples().end()));
    const ClipDiskCache cache(dir_);
    for (int run = 0; run < 2; run++) {
        const auto clip = cache.get_or_make_pieces(".song", "x", "x", 44100, 2, make);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->streamed());
        std::vector<int16_t> samples(expected->samples().size());
        clip->read(0, samples);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), expected->samples().begin(),
                               expected->samples().end()));
    }
    EXPECT_EQ(made, 2);  // once without a folder, once for the entry

    // A maker that gives other than it said leaves no entry and is served from memory.
    const auto odd = cache.get_or_make_pieces(".song", "y", "y", 44100, 2,
                                              [](const ClipDiskCache::Pieces& sink) {
                                                  const std::vector<float> piece(100, 0.5f);
                                                  sink(piece, 300);
                                              });
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->frames(), 50u);
    EXPECT_FALSE(fs::exists(cache.entry_path(".song", "y")));
}

// A song playing from its entry plays on when the entry is deleted (a cache cleaner) and, cut
// short in place, plays silence where it ends and loops on, said once, however often it loops.
TEST_F(ClipDiskCacheTest, AnEntryDeletedOrCutShortWhileItPlays) {
    const ClipDiskCache cache(dir_);
    const auto clip = get(cache, "layer sine\n", kLong);
    ASSERT_TRUE(clip->streamed());
    const fs::path entry = cache.entry_path(".sfx", "layer sine\n");
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto device = AudioDevice::open_loopback(44100);
    ASSERT_EQ(device->backend(), AudioBackend::Loopback);
    auto source = device->create_source();
    source->set_clip(clip);
    source->set_loop(true);
    source->play();
    auto render = [&](double seconds) {
        std::vector<float> out(2 * static_cast<size_t>(seconds * 44100));
        for (size_t done = 0; done < out.size(); done += 2 * 2048)
            device->render(
                std::span(out).subspan(done, std::min<size_t>(2 * 2048, out.size() - done)));
        return out;
    };
    auto loud = [](const std::vector<float>& mix) {
        return std::any_of(mix.begin(), mix.end(), [](float v) { return std::fabs(v) > 0.001f; });
    };
    EXPECT_TRUE(loud(render(1.0)));
    log::Capture capture;
    fs::remove(entry);
    EXPECT_TRUE(loud(render(2.0)));
    EXPECT_FALSE(capture.contains("cut short"));
    // The deleted entry is made again for the next run; this one still holds the old file.
    get(cache, "layer sine\n", kLong);
    EXPECT_EQ(makes_, 2);
    EXPECT_TRUE(source->is_playing());
    // Cut short in place: the file this source reads loses all but its first five seconds.
    const auto fresh = get(cache, "layer sine\n", kLong);
    source->set_clip(fresh);
    source->play();
    fs::resize_file(entry, 64 + 5 * 44100 * 2 * sizeof(int16_t));
    const std::vector<float> heard = render(40.0);
    EXPECT_TRUE(source->is_playing());
    EXPECT_TRUE(loud(std::vector<float>(heard.begin(), heard.begin() + 2 * 44100)));
    EXPECT_FALSE(
        loud(std::vector<float>(heard.begin() + 2 * 10 * 44100, heard.begin() + 2 * 14 * 44100)));
    EXPECT_EQ(capture.count("was cut short while it played"), 1u);
}

TEST_F(ClipDiskCacheTest, NoFolderOrNoClipKeepsNothing) {
    get(ClipDiskCache({}), "layer sine\n");
    get(ClipDiskCache({}), "layer sine\n");
    EXPECT_EQ(makes_, 2);
    const ClipDiskCache cache(dir_);
    EXPECT_FALSE(cache.get_or_make(".sfx", "x", "x", [] { return nullptr; }));
    EXPECT_FALSE(fs::exists(cache.entry_path(".sfx", "x")));
}

TEST_F(ClipDiskCacheTest, TheLoaderSynthesisesASoundOnceAndServesItAfterwards) {
    const fs::path recipe = dir_ / "assets" / "beep.sfx";
    fs::create_directories(recipe.parent_path());
    std::ofstream(recipe) << "layer sine\n freq 660\n length 0.1\n";
    const fs::path sounds = dir_ / "sounds";
    set_clip_synthesis({.silent = false, .disk_cache = sounds});
    const auto first = load_clip_file(recipe, "beep");
    ASSERT_TRUE(first);
    ASSERT_EQ(std::distance(fs::directory_iterator(sounds), fs::directory_iterator()), 1);
    const fs::path entry = fs::directory_iterator(sounds)->path();
    const auto written = fs::last_write_time(entry);
    const auto second = load_clip_file(recipe, "beep");
    EXPECT_EQ(fs::last_write_time(entry), written);
    EXPECT_TRUE(std::equal(first->samples().begin(), first->samples().end(),
                           second->samples().begin(), second->samples().end()));
    // An effect is kept mono and still played on both speakers when read back.
    for (const auto& clip : {first, second}) {
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_TRUE(clip->on_both_speakers());
    }
    set_clip_synthesis({});
}

// Whether a mono clip goes to both speakers is kept in its entry, whole or streamed.
TEST_F(ClipDiskCacheTest, AnEntryKeepsWhetherItsClipPlaysOnBothSpeakers) {
    for (const int length : {100, kLong}) {
        for (const bool both : {false, true}) {
            const std::string recipe =
                "layer sine\n length " + std::to_string(length) + (both ? " both" : "") + "\n";
            auto make = [&] {
                AudioClip clip("mono", 44100, 1, std::vector<int16_t>(length, 1000));
                if (both) clip.play_on_both_speakers();
                return std::make_shared<const AudioClip>(std::move(clip));
            };
            ClipDiskCache(dir_).get_or_make(".sfx", recipe, "mono", make);
            const auto served = ClipDiskCache(dir_).get_or_make(
                ".sfx", recipe, "mono", [] { return std::shared_ptr<const AudioClip>(); });
            ASSERT_TRUE(served) << recipe;
            EXPECT_EQ(served->streamed(), length == kLong) << recipe;
            EXPECT_EQ(served->channels(), 1) << recipe;
            EXPECT_EQ(served->on_both_speakers(), both) << recipe;
        }
    }
}

}  // namespace
}  // namespace hw
