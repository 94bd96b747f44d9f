/*
 * Exercises the audio service through a headless harness, from asking for a clip to hearing it in
 * the mix. Each test starts from a fixture that writes its own sounds and songs, points the asset
 * root at them and loads an empty scene. Loads are asked for in one frame and answered in a later
 * one, so the tests step the harness before looking at answers. Tests that listen first switch to
 * the loopback backend and measure the peak of what the device renders. The asset root and the
 * clip cache are shared by the whole process, which is why the fixture resets them around every
 * test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_test_util.h"
#include "engine/audio/clip_loader.h"
#include "engine/headless/harness.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "support/required_check.h"

namespace hw {
namespace {

using test::peak;
using test::tone_clip;

// Addresses end in .mp3 or .wav while the folder holds .song and .sfx files: the lookup goes by
// folder and name, not by the extension asked for.
constexpr const char* kSong = "Assets/Music/tune - One.mp3";
// 18 s: long enough to be streamed.
constexpr const char* kLongSong = "Assets/Music/tune - Long.mp3";

// A harness whose assets come from a private folder with one sound and one song.
class AudioService : public ::testing::Test {
protected:
    // The files are written before the root is set and the cache is cleared before the first load,
    // so no clip of an earlier test can answer for these addresses. At tempo 120 a step lasts
    // 0.125 s: the short song has 4 steps, about 0.5 s, and the long one 16 steps played 9 times,
    // 18 s.
    AudioService() {
        hw::TempDir::write(root_ / "Sounds/beep.sfx", "layer sine\n freq 880\n length 0.1\n");
        hw::TempDir::write(
            root_ / "Music/tune - One.song",
            "tempo 120\ninstrument i\n layer square\npattern p\n i C4 E4 G4 C5\norder p\n");
        hw::TempDir::write(root_ / "Music/tune - Long.song",
                           "tempo 120\ninstrument i\n layer triangle\n"
                           "pattern p\n i C4 E4 G4 C5 E5 - - . G4 - . . C4 - - -\norder p*9\n");
        set_assets_root(root_.path());
        clear_clip_cache();
        engine().register_scene("empty", [](Scene&) {});
        harness_.load("empty");
    }
    // Runs before the members are destroyed, so the folder still exists while the cache and the
    // root let go of it.
    ~AudioService() override {
        clear_clip_cache();
        set_assets_root({});
    }

    // Renders this much from the loopback device.
    static std::vector<float> render(double seconds) {
        // The mix is interleaved stereo, two floats a frame: at 44100 Hz, 0.05 s is 2205 frames
        // and 4410 floats.
        std::vector<float> out(2 *
                               static_cast<size_t>(seconds * Audio::get().device().sample_rate()));
        Audio::get().device().render(out);
        return out;
    }

    // Declared before the harness, and so destroyed after it: the assets stay on disk for as long
    // as the harness lives.
    hw::TempDir root_;
    Harness harness_;
};

TEST_F(AudioService, TheHarnessUsesTheNullBackendAndTestsMayListen) {
    EXPECT_EQ(Audio::chosen_backend(), AudioBackend::Null);
    EXPECT_EQ(Audio::get().device().backend(), AudioBackend::Null);
    Audio::use_backend(AudioBackend::Loopback);
    EXPECT_EQ(Audio::get().device().backend(), AudioBackend::Loopback);
}

TEST_F(AudioService, LoadsCallBackOnceInALaterFrame) {
    struct Answer {
        uint64_t frame = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    std::vector<Answer> answers;
    auto record = [&](std::shared_ptr<const AudioClip> clip) {
        answers.push_back({engine().frame_count(), std::move(clip)});
    };
    harness_.frames(3);
    const uint64_t asked = engine().frame_count();
    Audio::get().load_clip(kSong, record);
    Audio::get().load_clip("Assets/Sounds/beep.wav", record);
    Audio::get().load_clip("Assets/Sounds/missing.wav", record);
    // A sound named beep does lie under the root's Sounds folder, yet an address that climbs with
    // ".." gets a null clip.
    Audio::get().load_clip("Assets/../Sounds/beep.wav", record);
    const ClipLoad cancelled = Audio::get().load_clip("Assets/Sounds/beep.wav", record);
    Audio::get().cancel_load(cancelled);
    EXPECT_TRUE(answers.empty());
    // Five loads were asked for and one was cancelled. The two that will fail still count as
    // pending, since a failure is also delivered through the callback.
    EXPECT_EQ(Audio::get().pending_loads(), 4u);

    // The virtual clock waits for the worker, so every answer arrives in the very next frame.
    harness_.frames(1);
    ASSERT_EQ(answers.size(), 4u);
    for (const Answer& a : answers) EXPECT_EQ(a.frame, asked + 1);
    ASSERT_TRUE(answers[0].clip);
    EXPECT_EQ(answers[0].clip->name(), "tune - One");
    ASSERT_TRUE(answers[1].clip);
    EXPECT_EQ(answers[1].clip->name(), "beep");
    EXPECT_FALSE(answers[2].clip);
    EXPECT_FALSE(answers[3].clip);
    EXPECT_TRUE(harness_.logs().contains(log::Level::Warning, "Assets/Sounds/missing.wav"));

    harness_.frames(5);
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_EQ(Audio::get().pending_loads(), 0u);
}

// A caller that writes its own line gets the reason with the answer, and nothing is logged.
TEST_F(AudioService, ReportingLoadsHandTheReasonToTheCaller) {
    hw::TempDir::write(root_ / "Sounds/broken.ogg", "not a recording");
    struct Case {
        const char* address;
        bool loads;
        const char* reason;
    };
    const Case cases[] = {
        {"Assets/Sounds/beep.wav", true, ""},
        {"Assets/Sounds/broken.mp3", false, "broken.ogg is not a readable Ogg Vorbis file"},
        {"Assets/Sounds/missing.mp3", false,
         "no sound serves the address Assets/Sounds/missing.mp3"},
    };
    for (const Case& c : cases) {
        log::Capture capture;
        int answers = 0;
        // Starts as something other than empty, so a successful load has to hand over an empty
        // reason for the check below to pass.
        std::string problem = "unset";
        Audio::get().load_clip_reporting(
            c.address, [&](std::shared_ptr<const AudioClip> clip, const std::string& why) {
                answers++;
                EXPECT_EQ(clip != nullptr, c.loads) << c.address;
                problem = why;
            });
        EXPECT_EQ(answers, 0);
        harness_.frames(2);
        EXPECT_EQ(answers, 1) << c.address;
        // Searching for an empty reason succeeds in any string, so this line proves nothing for
        // the case that loads; the next check covers it.
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        if (c.loads) {
            EXPECT_TRUE(problem.empty()) << problem;
        }
        EXPECT_TRUE(capture.lines().empty()) << c.address;
    }
}

// The level's song is read while the store is set up: the later load hands over the clip the
// prefetch made, and nothing holds it once the caller lets it go.
TEST_F(AudioService, APrefetchedClipIsWhatTheLaterLoadDelivers) {
    Audio::get().prefetch_clip(kSong);
    Audio::get().prefetch_clip("Assets/Music/missing.mp3");
    Audio::get().prefetch_clip(kSong);
    // Prefetches have no callback to answer and are not counted as pending, not even the repeated
    // one or the one with no file.
    EXPECT_EQ(Audio::get().pending_loads(), 0u);
    // Loads run in order, so the prefetch has run once this one has answered.
    int beeps = 0;
    Audio::get().load_clip("Assets/Sounds/beep.wav", [&](auto) { beeps++; });
    harness_.frames(1);
    ASSERT_EQ(beeps, 1);
    // A changed song would be another clip: the load below must not read the file again.
    hw::TempDir::write(
        root_ / "Music/tune - One.song",
        "tempo 120\ninstrument i\n layer square\npattern p\n i C4 E4 G4 C5\norder p*4\n");

    std::shared_ptr<const AudioClip> clip;
    Audio::get().load_clip(kSong, [&](std::shared_ptr<const AudioClip> c) { clip = std::move(c); });
    harness_.frames(1);
    ASSERT_TRUE(clip);
    // Tells the two versions of the song apart: the prefetched one lasts about 0.5 s, the
    // rewritten one plays its pattern four times, about 2 s.
    EXPECT_LT(clip->length(), 1.0);
    std::weak_ptr<const AudioClip> watch = clip;
    clip.reset();
    harness_.frames(1);
    EXPECT_TRUE(watch.expired());
    // Also covers the missing prefetch above: it stays silent, whereas a plain load of a missing
    // address logs a warning.
    EXPECT_TRUE(harness_.logs().lines().empty());
}

TEST_F(AudioService, WithTheWallClockLoadsArriveWhenTheWorkerIsDone) {
    engine().use_virtual_clock(false);
    int answers = 0;
    std::shared_ptr<const AudioClip> clip;
    Audio::get().load_clip(kSong, [&](std::shared_ptr<const AudioClip> c) {
        answers++;
        clip = std::move(c);
    });
    EXPECT_EQ(answers, 0);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Frames no longer wait for the worker, so the answer may take any number of them. The sleep
    // gives the worker time, and the deadline turns a lost answer into a failure instead of a
    // hang.
    while (answers == 0 && std::chrono::steady_clock::now() < give_up) {
        harness_.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(clip);
}

TEST_F(AudioService, SourceComponentPlaysWithTheFramesAndStopsWhenDestroyed) {
    Audio::use_backend(AudioBackend::Loopback);
    GameObject* object = harness_.scene().create("speaker");
    auto* source = object->add_component<AudioSourceComponent>();
    EXPECT_FALSE(source->is_playing());
    source->play();  // no clip: nothing
    EXPECT_FALSE(source->is_playing());

    source->set_clip(tone_clip(1.0));
    source->set_volume(2.0f);
    // Volume is clamped to 1, so asking for 2 does not amplify.
    EXPECT_EQ(source->volume(), 1.0f);
    source->set_pitch(2.0f);
    source->play();
    harness_.seconds(0.25);
    EXPECT_TRUE(source->is_playing());
    // Time is counted in the clip, not on the clock: 0.25 s at pitch 2 is 0.5 s of the clip.
    EXPECT_NEAR(source->time(), 0.5, 0.04);
    harness_.seconds(0.3);
    // 0.55 s at pitch 2 would be 1.1 s of a 1 s clip, so it has ended, and an ended source reports
    // time 0.
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0);

    source->set_pitch(1.0f);
    source->set_loop(true);
    source->play();
    harness_.seconds(1.5);
    EXPECT_TRUE(source->is_playing());
    // Asking for loopback does not guarantee getting it; without it there is no mix to measure and
    // only the state checks above apply.
    if (Audio::get().device().backend() == AudioBackend::Loopback) {
        EXPECT_GT(peak(render(0.05)), 0.3);
        source->set_mute(true);
        render(0.05);  // the device eases gain changes in
        EXPECT_LT(peak(render(0.05)), 1e-4);
        // Unmuted first, so that the silence measured below can only come from destroying the
        // object.
        source->set_mute(false);
        harness_.scene().destroy(object);
        harness_.frames(1);
        EXPECT_LT(peak(render(0.05)), 1e-4);
    }
}

TEST_F(AudioService, TemplatesCopySettingsButNotTheVoice) {
    GameObject prototype("prototype");
    auto* source = prototype.add_component<AudioSourceComponent>();
    source->set_clip(tone_clip(0.5));
    source->set_volume(0.25f);
    source->set_loop(true);
    GameObject* copy = harness_.scene().instantiate(prototype);
    auto* copied = copy->get_component<AudioSourceComponent>();
    // The copy must have a component of its own, or the playing checks below would compare one
    // source with itself.
    ASSERT_NE(copied, source);
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_EQ(copied->volume(), 0.25f);
    EXPECT_TRUE(copied->loop());
    copied->play();
    EXPECT_TRUE(copied->is_playing());
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioService, OneShotsPlayOnPooledVoices) {
    Audio::use_backend(AudioBackend::Loopback);
    if (Audio::get().device().backend() != AudioBackend::Loopback)
        HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_AUDIO") << "no loopback";
    Audio::get().play_one_shot(nullptr);
    EXPECT_LT(peak(render(0.05)), 1e-4);
    // More one-shots than voices: the last ones still sound, taking over the oldest.
    for (size_t i = 0; i < Audio::kOneShotVoices + 4; i++)
        Audio::get().play_one_shot(tone_clip(0.2, 440.0, 44100, 0.01f), 0.5f);
    // The earlier tones peak at 0.01 * 0.5 = 0.005 each and this one at 0.5, so the peak below
    // passes only if this last request was given a voice.
    Audio::get().play_one_shot(tone_clip(0.2), 1.0f);
    EXPECT_GT(peak(render(0.1)), 0.3);
    // With the 0.1 s already rendered this makes 0.3 s, longer than the 0.2 s clips, so every
    // voice has run out by the next check.
    render(0.2);
    EXPECT_LT(peak(render(0.05)), 1e-4);
}

TEST_F(AudioService, ChannelsRepeatWithAPauseAndOutliveScenes) {
    AudioChannel& channel = Audio::get().channel("music");
    EXPECT_FALSE(channel.is_open());
    channel.open();
    std::vector<std::string> scenes;
    channel.set_scene_listener([&](const std::string& s) { scenes.push_back(s); });
    channel.set_clip(tone_clip(1.0));
    channel.play_repeating(2.0);
    harness_.seconds(0.5);
    EXPECT_TRUE(channel.source().is_playing());
    harness_.load("empty");
    EXPECT_EQ(scenes, std::vector<std::string>{"empty"});
    harness_.seconds(1.0);
    // About 1.5 s after the start: the 1 s clip has ended and its 2 s pause runs until 3 s. The
    // scene load in between did not restart it.
    EXPECT_FALSE(channel.source().is_playing());
    // Now at about 3.1 s, 0.1 s into the repeat, which is why the time must be below 0.2.
    harness_.seconds(1.6);
    EXPECT_TRUE(channel.source().is_playing());
    EXPECT_LT(channel.source().time(), 0.2);

    channel.close();
    EXPECT_FALSE(channel.is_open());
    EXPECT_FALSE(channel.clip());
    // Longer than a whole round of clip and pause (3 s), so a repeat that survived the close would
    // have begun by now.
    harness_.seconds(4.0);
    EXPECT_FALSE(channel.source().is_playing());
    harness_.load("empty");
    // The listener went with the close: this second scene load adds no entry.
    EXPECT_EQ(scenes.size(), 1u);
}

// The menu music's way of playing a long song: streamed from the sound cache, through the
// frames' refills, repeated after its pause, and let go when another song takes its place.
TEST_F(AudioService, ALongSongIsStreamedRepeatedAndLetGo) {
    Audio::use_backend(AudioBackend::Loopback);
    const hw::TempDir cache;
    // The long song is streamed from its entry in this folder, so the cache has to be set before
    // the channel asks for it.
    set_clip_synthesis({.silent = false, .disk_cache = cache.path()});
    AudioChannel& channel = Audio::get().channel("music");
    channel.open();
    channel.load(kLongSong, nullptr);
    harness_.frames(2);
    ASSERT_TRUE(channel.clip());
    // A weak pointer, so the test itself does not keep the song alive when it later checks that it
    // was released.
    const std::weak_ptr<const AudioClip> song = channel.clip();
    EXPECT_TRUE(channel.clip()->streamed());
    const double length = channel.clip()->length();
    EXPECT_NEAR(length, 18.0, 0.5);
    channel.play_repeating(2.0);
    harness_.seconds(9.0);
    EXPECT_TRUE(channel.source().is_playing());
    EXPECT_NEAR(channel.source().time(), 9.0, 0.05);
    EXPECT_GT(peak(render(0.2)), 0.1);
    // Through the end, the pause and into the repeat (listening moved the song on by 0.2 s, but
    // not the channel's clock).
    harness_.seconds(length - 9.2 + 1.0);
    // For an 18 s song the channel's clock stands at 9.0 + 9.8 = 18.8 s, inside the pause that
    // lasts until 20 s.
    EXPECT_FALSE(channel.source().is_playing());
    EXPECT_LT(peak(render(0.1)), 1e-4);
    harness_.seconds(1.5);
    EXPECT_TRUE(channel.source().is_playing());
    // The clock has reached 20.3 s, 0.3 s past the start of the repeat.
    EXPECT_NEAR(channel.source().time(), 0.3, 0.05);
    EXPECT_GT(peak(render(0.3)), 0.1);
    // Stopped and played again: from the start.
    channel.stop();
    EXPECT_FALSE(channel.source().is_playing());
    channel.play_repeating(2.0);
    harness_.seconds(0.5);
    EXPECT_NEAR(channel.source().time(), 0.5, 0.05);
    // Another song: the long one is no longer held by anyone.
    channel.load(kSong, nullptr);
    harness_.frames(2);
    ASSERT_TRUE(channel.clip());
    EXPECT_FALSE(channel.clip()->streamed());
    // Replacing the clip must release it everywhere: a reference left in the source or the loader
    // would keep the song alive.
    EXPECT_TRUE(song.expired());
    channel.play_repeating(2.0);
    harness_.frames(3);
    EXPECT_TRUE(channel.source().is_playing());
    channel.close();
}

TEST_F(AudioService, ClosingAChannelDropsItsPendingLoad) {
    AudioChannel& channel = Audio::get().channel("music");
    channel.open();
    int answers = 0;
    channel.load(kSong, [&](std::shared_ptr<const AudioClip>) { answers++; });
    EXPECT_TRUE(channel.loading());
    EXPECT_EQ(channel.address(), kSong);
    channel.close();
    harness_.frames(2);
    // Two frames would have been enough for the answer, as the virtual clock waits for the worker;
    // closing cancelled the callback along with the load.
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(channel.clip());
}

}  // namespace
}  // namespace hw
