/*
 * Checks level, menu and shop audio through a headless harness that loads small scenes and steps
 * frames. Music, and sounds named by address, are asked for in one frame and arrive in a later
 * one, so tests step frames between a request and its checks. One-shots become root objects that
 * the tests count through named() and that go away when their sound ends. Loaded music and the
 * level number are static state, which the fixture and the scene changes clear.
 */
#include "game/frontend/audio_control.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/audio/audio_test_util.h"
#include "engine/audio/clip_loader.h"
#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "game/frontend/audio_control_shop.h"
#include "game/frontend/auto_destroy.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/menu_music_player.h"
#include "game/level/game_controller.h"

namespace {

using hw::test::tone_clip;
using Clip = std::shared_ptr<const hw::AudioClip>;

constexpr const char* kTinySong =
    "tempo 120\ninstrument i\n layer square\npattern p\n i C4 E4 G4 C5\norder p\n";

// The buffer holds two values per frame for the two channels: 0.5 s gives 2 * 22050 = 44100
// values. Tests read the name back to tell which clip was chosen.
Clip named_tone(const std::string& name, double seconds) {
    std::vector<float> samples(2 * static_cast<size_t>(seconds * 44100), 0.25f);
    return std::make_shared<const hw::AudioClip>(hw::make_clip(name, 44100, 2, samples));
}

// A level scene with an AudioControl, assets from a private folder holding every track (tiny
// songs) and the boss variants of one minion yell.
class LevelAudio : public ::testing::Test {
protected:
    // The members are built before this body runs, so the harness exists when the scenes are
    // registered. Files and assets root have to be in place before a scene asks for a clip, and
    // the cache is emptied so that a clip loaded by an earlier test isn't handed out again.
    LevelAudio() {
        for (auto track : AudioControl::songs)
            hw::TempDir::write(root_ / ("Music/" + std::string(track) + ".song"), kTinySong);
        for (auto track : MenuMusicPlayer::intro_songs_)
            hw::TempDir::write(root_ / ("Music/" + std::string(track) + ".song"), kTinySong);
        // The tests ask for addresses such as Assets/sfx/boss/roar_1.mp3, which
        // sfx/boss/roar_1.sfx answers here. A music address leads to a .song file in the same way.
        for (int i = 1; i <= 4; i++)
            hw::TempDir::write(root_ / ("sfx/boss/roar_" + std::to_string(i) + ".sfx"),
                               "layer sine\n freq 300\n length 0.4\n");
        hw::set_assets_root(root_.path());
        hw::clear_clip_cache();
        GameController::ResetStatics();
        hw::engine().register_scene("4-MainGame", [](hw::Scene& s) {
            s.create("level audio")->add_component<AudioControl>();
        });
        hw::engine().register_scene("1-Menu", [](hw::Scene& s) {
            s.create("menu music")->add_component<MenuMusicPlayer>();
        });
        hw::engine().register_scene("5-Shop", [](hw::Scene& s) {
            s.create("menu music")->add_component<MenuMusicPlayer>();
            s.create("shop audio")->add_component<AudioControlShop>();
        });
        hw::engine().register_scene("99-Intro", [](hw::Scene&) {});
    }
    ~LevelAudio() override {
        GameController::ResetStatics();
        hw::clear_clip_cache();
        hw::set_assets_root({});
    }

    // Loads a new level scene, then replaces two hooks with ones that read player_ and running_
    // when called, so a test can change both later on. The reference is good until the next scene
    // load.
    AudioControl& level() {
        harness_.load("4-MainGame");
        AudioControl* control = AudioControl::Instance;
        control->player_position = [this] { return player_; };
        control->level_running = [this] { return running_; };
        harness_.frames(1);
        return *control;
    }
    // Matches the start of a name, case included, so "audio" finds the one-shots but neither
    // "level audio" nor the OneShotAudio objects. Objects already marked as destroyed are left
    // out. The result follows the order of the scene's roots, which the punch test uses to tell
    // the punch from its rattle.
    std::vector<hw::GameObject*> named(std::string_view prefix) {
        std::vector<hw::GameObject*> out;
        for (auto& root : harness_.scene().roots())
            if (!root->destroyed() && root->name().starts_with(prefix)) out.push_back(root.get());
        return out;
    }
    static hw::PlayerPrefs& prefs() { return hw::PlayerPrefs::Instance(); }

    hw::TempDir root_;
    hw::Harness harness_;
    std::optional<glm::vec3> player_ = glm::vec3(0, 0, 0);
    bool running_ = true;
};

TEST(AudioControlRules, LevelTrackIsTheLevelNumberModFive) {
    struct Case {
        int level;
        const char* track;
    };
    // The remainder counts without its sign: -7 leaves 2 and gets the track of level 2. INT_MIN
    // has no positive counterpart in an int, so the sign can't be dropped before dividing; its
    // remainder of -3 gives 3.
    for (Case c :
         {Case{0, "battle - Pit of Fury"}, Case{1, "battle - Crush the Chaos"},
          Case{2, "battle - Battleborn Chaos (v2)"}, Case{3, "battle - Pit of Fury (v2)"},
          Case{4, "battle - Battleborn Chaos"}, Case{5, "battle - Pit of Fury"},
          Case{7, "battle - Battleborn Chaos (v2)"}, Case{-3, "battle - Pit of Fury (v2)"},
          Case{-7, "battle - Battleborn Chaos (v2)"}, Case{INT_MIN, "battle - Pit of Fury (v2)"},
          Case{INT_MAX, "battle - Battleborn Chaos (v2)"}}) {
        EXPECT_EQ(AudioControl::LevelTrack(c.level), c.track) << c.level;
    }
    EXPECT_EQ(AudioControl::MusicAddress("battle - Pit of Fury"),
              "Assets/Music/battle - Pit of Fury.mp3");
}

TEST(AudioControlRules, MenuTrackIsTheCurrentLevelModThree) {
    struct Case {
        int level;
        const char* track;
    };
    // The same rule with three tracks: -5 leaves 2, and so does INT_MIN.
    for (Case c : {Case{0, "shop - Abyss of Wrath (v2)"}, Case{1, "shop - Abyss of Wrath (v1)"},
                   Case{2, "shop - Eternal Oblivion (v2)"}, Case{4, "shop - Abyss of Wrath (v1)"},
                   Case{-1, "shop - Abyss of Wrath (v1)"}, Case{-5, "shop - Eternal Oblivion (v2)"},
                   Case{INT_MIN, "shop - Eternal Oblivion (v2)"}}) {
        EXPECT_EQ(MenuMusicPlayer::MenuTrack(c.level), c.track) << c.level;
    }
}

TEST(AudioControlRules, VolumeFallsOffBetweenThreeAndTenUnits) {
    struct Case {
        float distance, volume_mod, volume;
    };
    // Between 3 and 10 units the volume is (10 - distance) / 7 times the modifier: 6.5 gives 3.5 /
    // 7 = 0.5, or 0.25 with a modifier of 0.5. Nearer than that it stays at the modifier, and
    // farther away at 0.
    for (Case c :
         {Case{0, 1, 1}, Case{2, 1, 1}, Case{3, 1, 1}, Case{6.5f, 1, 0.5f}, Case{9.3f, 1, 0.1f},
          Case{10, 1, 0}, Case{12, 1, 0}, Case{2, 0.5f, 0.5f}, Case{6.5f, 0.5f, 0.25f}}) {
        EXPECT_NEAR(AudioControl::FalloffVolume(c.distance, c.volume_mod), c.volume, 1e-6f)
            << c.distance << " x " << c.volume_mod;
    }
}

TEST_F(LevelAudio, LevelMusicLoadsInALaterFrameAndCallsBackOnce) {
    AudioControl& control = level();
    // The request picks its track from the level number, so the number has to be set first. Here 7
    // leaves 2, the third track.
    GameController::level_number = 7;
    int called = 0;
    uint64_t frame = 0;
    const uint64_t asked = hw::engine().frame_count();
    control.LoadLevelMusic([&] {
        called++;
        frame = hw::engine().frame_count();
    });
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(AudioControl::hasLoaded);
    harness_.frames(3);
    EXPECT_EQ(called, 1);
    EXPECT_GT(frame, asked);
    EXPECT_TRUE(AudioControl::hasLoaded);
    ASSERT_TRUE(control.source_music->clip());
    EXPECT_EQ(control.source_music->clip()->name(), "battle - Battleborn Chaos (v2)");
    EXPECT_FALSE(control.source_music->is_playing());

    // A second level start releases the first track and only the newest request answers.
    GameController::level_number = 5;
    // The second request takes the place of the first, whose callback is dropped. The amounts
    // added show who answered: 1 from before plus 100 makes 101.
    control.LoadLevelMusic([&] { called += 10; });
    EXPECT_FALSE(AudioControl::hasLoaded);
    control.LoadLevelMusic([&] { called += 100; });
    harness_.frames(2);
    EXPECT_EQ(called, 101);
    EXPECT_EQ(AudioControl::loadedMusicHandle->name(), "battle - Pit of Fury");
}

TEST_F(LevelAudio, MissingMusicIsLoggedAndNeverCallsBack) {
    std::filesystem::remove(root_ / "Music/battle - Crush the Chaos.song");
    AudioControl& control = level();
    GameController::level_number = 1;
    bool called = false;
    control.LoadLevelMusic([&] { called = true; });
    harness_.frames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(AudioControl::hasLoaded);
    EXPECT_TRUE(harness_.logs().contains(hw::log::Level::Error,
                                         "[AudioControl] Failed to load music at address: "
                                         "Assets/Music/battle - Crush the Chaos.mp3"));
    control.PlayLoadedMusic();
    EXPECT_TRUE(harness_.logs().contains(hw::log::Level::Warning,
                                         "[AudioControl] No music loaded to play."));
    EXPECT_FALSE(control.source_music->is_playing());
}

TEST_F(LevelAudio, LoadedMusicRepeatsAfterAThreeSecondPause) {
    AudioControl& control = level();
    control.LoadLevelMusic({});
    harness_.frames(1);
    ASSERT_TRUE(AudioControl::hasLoaded);
    // Stand in a one-second track so the pause is easy to see.
    control.source_music->set_clip(named_tone("track", 1.0));
    control.PlayLoadedMusic();
    EXPECT_TRUE(control.source_music->is_playing());
    // The source itself must not loop, as that would leave no room for the pause; the control
    // starts the track again.
    EXPECT_FALSE(control.source_music->loop());
    // The track ends at 1 s and the pause lasts until 4 s. The checks fall at about 0.5, 1.5, 3.7
    // and 4.2 s, well clear of both edges.
    harness_.seconds(0.5);
    EXPECT_TRUE(control.source_music->is_playing());
    harness_.seconds(1.0);
    EXPECT_FALSE(control.source_music->is_playing());
    harness_.seconds(2.2);
    EXPECT_FALSE(control.source_music->is_playing());
    harness_.seconds(0.5);
    EXPECT_TRUE(control.source_music->is_playing());

    // Leaving the level stops the music and lets the track go.
    harness_.load("99-Intro");
    EXPECT_FALSE(AudioControl::hasLoaded);
    EXPECT_FALSE(AudioControl::loadedMusicHandle);
}

TEST_F(LevelAudio, MusicFollowsMusicMuted) {
    for (int muted : {0, 1}) {
        // Set before the scenes load, so that the new music sources meet the changed setting. On
        // the second pass level() loads the scene anew.
        prefs().SetInt("music_muted", muted);
        AudioControl& control = level();
        EXPECT_EQ(control.source_music->mute(), muted == 1) << muted;
        harness_.load("1-Menu");
        harness_.frames(1);
        EXPECT_EQ(MenuMusicPlayer::source_music().mute(), muted == 1) << muted;
    }
}

TEST_F(LevelAudio, OneShotsFollowSfxMutedButSoundsByAddressDoNot) {
    AudioControl& control = level();
    prefs().SetInt("sfx_muted", 1);
    control.PlayClipOneShot(named_tone("pick", 0.5), 1, 1);
    control.PlaySfxDistance(named_tone("pick", 0.5), {1, 0, 0}, 1, 1);
    control.PlayAddressableAudioClip("Assets/sfx/boss/roar_1.mp3", 1, 1);
    harness_.frames(2);
    // The two kinds are told apart by object name: a clip's object starts with "audio", one by
    // address is OneShotAudio_ plus the base name of the file.
    EXPECT_TRUE(named("audio").empty());
    EXPECT_EQ(named("OneShotAudio_roar_1").size(), 1u);

    prefs().SetInt("sfx_muted", 0);
    control.PlayClipOneShot(named_tone("pick", 0.5), 0.75f, 1.5f);
    auto shots = named("audio");
    ASSERT_EQ(shots.size(), 1u);
    auto* source = shots[0]->get_component<hw::AudioSourceComponent>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->volume(), 0.75f);
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(shots[0]->get_component<AutoDestroySfx>());
}

TEST_F(LevelAudio, OneShotObjectsRemoveThemselvesWhenTheirSoundEnds) {
    AudioControl& control = level();
    // The first sound lasts 0.3 s; at pitch 2 the second takes 1.0 / 2 = 0.5 s. Checks at 0.2, 0.4
    // and 0.6 s therefore see two, one and no objects.
    control.PlayClipOneShot(named_tone("pick", 0.3), 1, 1);
    control.PlayClipOneShot(named_tone("long", 1.0), 1, 2);
    harness_.seconds(0.2);
    EXPECT_EQ(named("audio").size(), 2u);
    harness_.seconds(0.2);
    EXPECT_EQ(named("audio").size(), 1u);
    harness_.seconds(0.2);
    EXPECT_TRUE(named("audio").empty());

    // A sound by address goes after its length at its pitch (the roar lasts 0.4 s).
    control.PlayAddressableAudioClip("Assets/sfx/boss/roar_2.mp3", 3, 2);
    harness_.frames(1);
    auto roars = named("OneShotAudio_roar_2");
    ASSERT_EQ(roars.size(), 1u);
    EXPECT_EQ(roars[0]->get_component<hw::AudioSourceComponent>()->volume(), 1.0f);
    auto* disposer = roars[0]->get_component<AudioControl::_AddressableAudioDisposer>();
    ASSERT_TRUE(disposer);
    EXPECT_TRUE(disposer->handle);
    harness_.seconds(0.15);
    EXPECT_EQ(named("OneShotAudio_roar_2").size(), 1u);
    harness_.seconds(0.1);
    EXPECT_TRUE(named("OneShotAudio_roar_2").empty());

    control.PlayAddressableAudioClip("Assets/sfx/boss/missing.mp3", 1, 1);
    harness_.frames(1);
    EXPECT_TRUE(harness_.logs().contains(hw::log::Level::Warning,
                                         "[AddressableAudioPlayer] Failed to load AudioClip at "
                                         "address: Assets/sfx/boss/missing.mp3"));
}

TEST_F(LevelAudio, DistantSoundsAreQuieterOrSilent) {
    AudioControl& control = level();
    struct Case {
        float distance;
        float volume;  // 0: not played
    };
    // At 9.2 units the volume is 0.8 / 7 = 0.114 and the sound is played; at 9.4 it is 0.6 / 7 =
    // 0.086 and no object is made. Sounds thus fall silent a little before the 10 units at which
    // the volume reaches 0.
    for (Case c : {Case{2, 1}, Case{3, 1}, Case{6.5f, 0.5f}, Case{9.2f, 0.8f / 7}, Case{9.4f, 0},
                   Case{12, 0}}) {
        control.PlaySfxDistance(named_tone("hit", 0.5), {0, 0, c.distance}, 1, 1);
        auto shots = named("audio");
        if (c.volume == 0) {
            EXPECT_TRUE(shots.empty()) << c.distance;
        } else {
            ASSERT_EQ(shots.size(), 1u) << c.distance;
            EXPECT_NEAR(shots[0]->get_component<hw::AudioSourceComponent>()->volume(), c.volume,
                        1e-5f)
                << c.distance;
        }
        for (auto* shot : shots) harness_.scene().destroy(shot);
        harness_.frames(1);
    }

    control.PlaySfxDistance(nullptr, {0, 0, 1}, 1, 1);
    EXPECT_FALSE(harness_.logs().contains("No player found"));
    // Without a player there is no distance to measure, so both calls log a message and play
    // nothing.
    player_.reset();
    control.PlaySfxDistance(named_tone("hit", 0.5), {0, 0, 1}, 1, 1);
    control.PlayAddressableAudioClipDistance("Assets/sfx/boss/roar_1.mp3", {0, 0, 1}, 1, 1);
    harness_.frames(1);
    EXPECT_EQ(harness_.logs().count("[AudioControl] No player found"), 2u);
    EXPECT_TRUE(named("audio").empty());
    EXPECT_TRUE(named("OneShotAudio").empty());
}

TEST_F(LevelAudio, RandomSoundsPickFromTheirSets) {
    AudioControl& control = level();
    control.LoadClips();
    // A sound that can't be loaded leaves a null entry, so the list still has its four places.
    // Tones replace them below.
    ASSERT_EQ(control.punches.size(), 4u);
    for (auto& clip : control.punches) EXPECT_FALSE(clip) << "the private assets hold no sounds";
    control.punches = {named_tone("punch_1", 0.5), named_tone("punch_2", 0.5)};
    control.punch_rattle = named_tone("punch_rattle", 0.5);
    control.male_yells = {named_tone("male_yell_1", 0.5)};
    control.female_yells = {named_tone("female_yell_1", 0.5)};

    running_ = false;
    control.PlayRandomPunchHit({0, 0, 2});
    EXPECT_TRUE(named("audio").empty());
    running_ = true;
    // One hit makes two objects, the punch and then its rattle. There is no falloff at 2 units, so
    // the 0.5 is the rattle's own level.
    control.PlayRandomPunchHit({0, 0, 2});
    auto shots = named("audio");
    ASSERT_EQ(shots.size(), 2u);
    const auto* punch = shots[0]->get_component<hw::AudioSourceComponent>();
    const auto* rattle = shots[1]->get_component<hw::AudioSourceComponent>();
    EXPECT_TRUE(punch->clip()->name().starts_with("punch_"));
    EXPECT_EQ(punch->volume(), 1.0f);
    EXPECT_EQ(rattle->clip()->name(), "punch_rattle");
    EXPECT_EQ(rattle->volume(), 0.5f);
    control.PlayRandomPunchHit({0, 0, 12});
    EXPECT_EQ(named("audio").size(), 2u);

    control.PlayRandomMaleYell({1, 0, 0});
    control.PlayRandomFemaleYell({1, 0, 0});
    shots = named("audio");
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[2]->get_component<hw::AudioSourceComponent>()->clip()->name(), "male_yell_1");
    EXPECT_EQ(shots[3]->get_component<hw::AudioSourceComponent>()->clip()->name(), "female_yell_1");

    // The minion name is the stem of the file, leading to roar_1 to roar_4. If the four are
    // equally likely, twelve draws land on two or fewer with a chance of about 6 / 4096, so asking
    // for three different ones rarely fails by luck.
    for (int i = 0; i < 12; i++) control.PlayRandomMinionYell("roar", {0, 0, 1});
    harness_.frames(1);
    std::set<std::string> variants;
    for (auto* yell : named("OneShotAudio_roar_")) {
        variants.insert(yell->name());
        const float pitch = yell->get_component<hw::AudioSourceComponent>()->pitch();
        EXPECT_GE(pitch, 0.85f);
        EXPECT_LE(pitch, 1.15f);
    }
    EXPECT_EQ(named("OneShotAudio_roar_").size(), 12u);
    EXPECT_GE(variants.size(), 3u);
    for (auto& v : variants)
        EXPECT_TRUE(v >= "OneShotAudio_roar_1" && v <= "OneShotAudio_roar_4") << v;
}

TEST_F(LevelAudio, ShopOneShotsUseTheSamePattern) {
    harness_.load("5-Shop");
    AudioControlShop* shop = AudioControlShop::Instance;
    ASSERT_TRUE(shop);
    shop->LoadClips();
    EXPECT_FALSE(shop->sparkle);  // the private assets hold no sounds
    shop->PlayClipOneShot(named_tone("sparkle", 0.2), 1, 1);
    EXPECT_EQ(named("audio").size(), 1u);
    prefs().SetInt("sfx_muted", 1);
    shop->PlayClipOneShot(named_tone("sparkle", 0.2), 1, 1);
    // The one object left is the first sound, still playing; the muted call added none.
    EXPECT_EQ(named("audio").size(), 1u);
    harness_.seconds(0.3);
    EXPECT_TRUE(named("audio").empty());
}

TEST_F(LevelAudio, DelayedDestroyRemovesItsObjectLater) {
    harness_.load("99-Intro");
    hw::GameObject* effect = harness_.scene().create("roll effect");
    effect->add_component<AutoDestroy>()->DelayedDestroy(3.0f);
    harness_.seconds(2.9);
    EXPECT_EQ(harness_.scene().find("roll effect"), effect);
    harness_.seconds(0.2);
    EXPECT_FALSE(harness_.scene().find("roll effect"));
}

TEST_F(LevelAudio, MenuMusicSurvivesMenuScenesAndEndsWithALevel) {
    // The menu track is chosen from this value when the player loads its music, so it has to be
    // set before the scene. 2 leaves 2, the third track.
    prefs().SetInt("curr_level", 2);
    harness_.load("1-Menu");
    harness_.frames(2);
    ASSERT_TRUE(MenuMusicPlayer::hasLoaded());
    // Kept for comparison: finding the same handle after a scene change means the track was not
    // loaded again, and a later play position means it did not start over.
    const Clip track = MenuMusicPlayer::loadedMusicHandle();
    EXPECT_EQ(track->name(), "shop - Eternal Oblivion (v2)");
    EXPECT_TRUE(MenuMusicPlayer::source_music().is_playing());
    EXPECT_NEAR(MenuMusicPlayer::source_music().volume(), 0.666f, 1e-6f);
    harness_.seconds(0.2);
    const double before = MenuMusicPlayer::source_music().time();

    // The shop holds its own player; it finds the music playing and leaves it be.
    hw::engine().load_scene("5-Shop");
    harness_.frames(3);
    EXPECT_EQ(hw::engine().scene().name(), "5-Shop");
    EXPECT_TRUE(MenuMusicPlayer::Instance);
    EXPECT_EQ(MenuMusicPlayer::loadedMusicHandle(), track);
    EXPECT_TRUE(MenuMusicPlayer::source_music().is_playing());
    EXPECT_GT(MenuMusicPlayer::source_music().time(), before);
    harness_.load("1-Menu");
    harness_.frames(1);
    EXPECT_EQ(MenuMusicPlayer::loadedMusicHandle(), track);
    EXPECT_GT(MenuMusicPlayer::source_music().time(), before);

    // A level ends it; the next menu picks its track again from "curr_level".
    harness_.load("4-MainGame");
    EXPECT_FALSE(MenuMusicPlayer::hasLoaded());
    EXPECT_FALSE(MenuMusicPlayer::source_music().is_playing());
    // 4 leaves 1, a different track from the first one, so a leftover of the old music would show.
    prefs().SetInt("curr_level", 4);
    harness_.load("5-Shop");
    harness_.frames(2);
    ASSERT_TRUE(MenuMusicPlayer::hasLoaded());
    EXPECT_EQ(MenuMusicPlayer::loadedMusicHandle()->name(), "shop - Abyss of Wrath (v1)");
    EXPECT_TRUE(MenuMusicPlayer::source_music().is_playing());
}

TEST_F(LevelAudio, MenuMusicRepeatsAfterATenSecondPause) {
    harness_.load("1-Menu");
    harness_.frames(2);
    ASSERT_TRUE(MenuMusicPlayer::hasLoaded());
    // Taken from the loaded clip, since the tiny song doesn't state its length in seconds. The
    // checks fall about 0.1, 9.8 and 10.1 s after the track's end, around the pause of 10 s.
    const double length = MenuMusicPlayer::loadedMusicHandle()->length();
    harness_.seconds(length + 0.1);
    EXPECT_FALSE(MenuMusicPlayer::source_music().is_playing());
    harness_.seconds(9.7);
    EXPECT_FALSE(MenuMusicPlayer::source_music().is_playing());
    harness_.seconds(0.3);
    EXPECT_TRUE(MenuMusicPlayer::source_music().is_playing());
}

TEST_F(LevelAudio, MenuMusicThatFailsToLoadIsLoggedAndStaysSilent) {
    // With "curr_level" unset the level counts as 0, which picks this track.
    std::filesystem::remove(root_ / "Music/shop - Abyss of Wrath (v2).song");
    harness_.load("1-Menu");
    harness_.frames(2);
    EXPECT_FALSE(MenuMusicPlayer::hasLoaded());
    EXPECT_TRUE(harness_.logs().contains(hw::log::Level::Error,
                                         "[AudioControl] Failed to load music at address: "
                                         "Assets/Music/shop - Abyss of Wrath (v2).mp3"));
    harness_.load("5-Shop");
    harness_.frames(2);
    EXPECT_FALSE(MenuMusicPlayer::source_music().is_playing());
}

TEST_F(LevelAudio, NothingBreaksWithoutASoundDevice) {
    // With no output device the service falls back to silence; every call still works.
    hw::Audio::use_backend(hw::AudioBackend::OpenAL);
    harness_.load("1-Menu");
    harness_.frames(2);
    AudioControl& control = level();
    control.LoadClips();
    // The callback starts the music itself, so the whole path from request to playback runs on
    // this backend.
    control.LoadLevelMusic([&] { control.PlayLoadedMusic(); });
    // The assets folder has no file for pick_up_tp, so this call passes an empty clip, and the
    // next one a real tone.
    control.PlayClipOneShot(control.pick_up_tp, 1, 1);
    control.PlayClipOneShot(named_tone("pick", 0.1), 1, 1);
    control.PlayRandomPunchHit({0, 0, 1});
    control.PlayRandomMinionYell("roar", {0, 0, 1});
    harness_.seconds(1.0);
    EXPECT_TRUE(AudioControl::hasLoaded);
    harness_.load("99-Intro");
    harness_.frames(2);
    EXPECT_FALSE(AudioControl::hasLoaded);
}

}  // namespace
