#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <regex>
#include <set>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source_component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/resources.h"
#include "game/actors/ai_scr.h"
#include "game/actors/humanoid.h"
#include "game/frontend/translation_control.h"
#include "game/level/level_progression.h"
#include "game/level/store_clock_text.h"
#include "game/visuals/color_scheme_loader.h"
#include "support/level_scene.h"

using level_test::LevelScene;

TEST(StoreClockText, ClockAndCountdownTexts) {
    struct Case {
        int remaining;
        const char* text;
    };
    for (const Case& c : {Case{75, "1:15"}, Case{60, "1:00"}, Case{59, "0:59"}, Case{15, "0:15"},
                          Case{9, "0:09"}, Case{0, "0:00"}, Case{-4, "0:00"}}) {
        EXPECT_EQ(StoreClockText::Remaining(c.remaining), c.text) << c.remaining;
    }
    EXPECT_EQ(StoreClockText::FourDecimals(6.2f), "6.2000");
    EXPECT_EQ(StoreClockText::FourDecimals(0.02f), "0.0200");
    EXPECT_EQ(TranslationControl::ReplaceNumber("Store opens in 999", "1.5000 s"),
              "Store opens in 1.5000 s");
    EXPECT_EQ(TranslationControl::ReplaceNumber("999 and 999", "9999"), "9999 and 9999");
}

TEST(StoreClockText, IntroClockByLanguage) {
    struct Case {
        const char* lang;
        const char* six_on;
        const char* six_off;
        const char* seven_on;
        const char* seven_off;
    };
    for (const Case& c : {Case{"", "5:59am", "5 59am", "6:00am", "6 00am"},
                          Case{"spanish", "5:59am", "5 59am", "6:00am", "6 00am"},
                          Case{"french", "5h59", "5h59", "6h00", "6h00"},
                          Case{"indonesian", "5.59", "5 59", "6.00", "6 00"},
                          Case{"italian", "5:59", "5 59", "6:00", "6 00"},
                          Case{"klingon", "5:59am", "5:59am", "6:00am", "6:00am"}}) {
        EXPECT_EQ(StoreClockText::SixAm(c.lang, true), c.six_on) << c.lang;
        EXPECT_EQ(StoreClockText::SixAm(c.lang, false), c.six_off) << c.lang;
        EXPECT_EQ(StoreClockText::SevenAm(c.lang, true), c.seven_on) << c.lang;
        EXPECT_EQ(StoreClockText::SevenAm(c.lang, false), c.seven_off) << c.lang;
    }
}

TEST(GameControllerText, IntroClockFollowsTheLanguagePreference) {
    LevelScene s(1);
    hw::PlayerPrefs::Instance().SetString("lang", "french");
    EXPECT_EQ(GameController::Get6amStr(true), "5h59");
    EXPECT_EQ(GameController::Get7amStr(false), "6h00");
}

// A level in the player's language: the store's name from that language's list, upper-cased
// with its marks kept, and the splash's store number and difficulty from the level's table.
TEST(GameControllerText, TheStoreSplashSpeaksThePlayersLanguage) {
    struct Case {
        const char *lang, *name, *splash;
    } cases[] = {
        {"vietnamese", "CHỢ HOARDWICK", "Cửa hàng #1 - <color=#"},
        {"french", "MARCHÉ DE HOARDWICK", "Magasin n°1 - <color=#"},
        {"portuguese", "MERCADO HOARDWICK", "Loja nº 1 - <color=#"},
    };
    LevelScene s(1);
    for (const Case& c : cases) {
        hw::PlayerPrefs::Instance().SetString("lang", c.lang);
        s.gc().LoadStoreName();
        EXPECT_EQ(s.gc().store_name, c.name);
        s.gui().ShowIntroStoreSplash();
        const std::string& splash = s.gui().intro_store_number->text;
        EXPECT_EQ(splash.rfind(c.splash, 0), 0u) << splash;
        EXPECT_EQ(splash.find("Easy"), std::string::npos) << splash;
    }
}

float Speed(const GameController& gc, int i) {
    return gc.ALL_HUMANS_[static_cast<size_t>(i)]->get_component<humanoid>()->movement_speed;
}

// Every difficulty makes 11 characters: the player at index 2, 5, 7, 8 or 9, odd indices one
// cell out of line, shoppers fastest first.
TEST(GameControllerCharacters, StartRowForEachDifficulty) {
    LevelScene s(1);
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.UntilIntro());
    GameController& gc = s.gc();
    struct Case {
        difficulty d;
        int player_index;
        float a;
        float chance_wander;
    };
    const Case cases[] = {{difficulty::easy, 2, 1.0f, 0.3f},
                          {difficulty::normal, 5, 1.0f, 0.22f},
                          {difficulty::hard, 7, 1.0f, 0.12f},
                          {difficulty::very_hard, 8, 1.1f, 0.0f},
                          {difficulty::extremely_hard, 9, 1.2f, 0.0f}};
    for (start_direction dir :
         {start_direction::forward, start_direction::left, start_direction::down}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.d));
            SCOPED_TRACE(static_cast<int>(dir));
            gc.ALL_HUMANS_.clear();
            gc.player_humanoid = nullptr;
            gc.store_difficulty = c.d;
            gc.players_origin_x = 4;
            gc.players_origin_z = 6;
            gc.start_direction_t = dir;
            gc.CreateHumanoids();
            ASSERT_EQ(gc.ALL_HUMANS_.size(), 11u);
            EXPECT_FLOAT_EQ(gc.chance_AI_wander, c.chance_wander);
            for (int i = 0; i < 11; i++) {
                const humanoid& setup = *gc.ALL_HUMANS_[i]->get_component<humanoid>();
                EXPECT_EQ(setup.mob_style == humanoid::mob_style_T::player, i == c.player_index)
                    << i;
                EXPECT_EQ(gc.ALL_HUMANS_[i]->get_component<ai_scr>() != nullptr,
                          i != c.player_index)
                    << i;
                EXPECT_FALSE(setup.input_enabled);
                const glm::vec3 p = gc.ALL_HUMANS_[i]->position();
                const float out = i % 2 == 1 ? 1.0f : 0.0f;
                const glm::vec3 expected = dir == start_direction::left
                                               ? glm::vec3(4 + out, 0, 6 + i)
                                               : glm::vec3(4 + i, 0, 6 + out);
                EXPECT_LT(glm::distance(p, expected), 1e-5f) << i;
                // Speeds never rise along the row once past the player.
                if (i > c.player_index + 1) {
                    EXPECT_LE(setup.movement_speed, Speed(gc, i - 1)) << i;
                }
            }
            // Shoppers are men or women; the player's gender comes from its own outfit.
            for (int i = 0; i < 11; i++) {
                const std::string& g = gc.ALL_HUMANS_[i]->get_component<humanoid>()->gender;
                if (i == c.player_index)
                    EXPECT_EQ(g, "?");
                else
                    EXPECT_TRUE(g == "male" || g == "female") << g;
            }
            EXPECT_FLOAT_EQ(Speed(gc, c.player_index), 0.085f);
            EXPECT_FLOAT_EQ(Speed(gc, 0), 0.0935f * c.a);
            EXPECT_EQ(gc.ALL_HUMANS_[c.player_index]->name(), "player");
            EXPECT_EQ(&gc.player_humanoid->game_object(), gc.ALL_HUMANS_[c.player_index]);
            // A left start row faces right (+x); a down row faces -z; forward keeps +z.
            const glm::vec3 facing = gc.player_humanoid->game_object().forward();
            const glm::vec3 want = dir == start_direction::left   ? glm::vec3(1, 0, 0)
                                   : dir == start_direction::down ? glm::vec3(0, 0, -1)
                                                                  : glm::vec3(0, 0, 1);
            EXPECT_LT(glm::distance(facing, want), 1e-4f);
        }
    }
}

// The chain's draws (difficulty, generated colours, map) match doing the same steps directly.
TEST(GameControllerSetUp, DrawOrderMatchesDirectComputation) {
    for (int level : {2, 8, 13}) {
        SCOPED_TRACE(level);
        LevelScene s(level);
        ASSERT_TRUE(s.UntilIntro());

        LevelRandom rand(level);
        const difficulty d = LevelProgression::GetStoreDifficulty(level, rand);
        const ColorSchemeHolder colours = ColorSchemeLoader::GenerateColorScheme(rand);
        StoreMap store;
        MapLevelContext ctx;
        ctx.level_number = level;
        ctx.store_difficulty = d;
        store.GenerateMap(rand, ctx, [](const std::string& n) { return hw::Resources::Load(n); });

        EXPECT_EQ(s.gc().store_difficulty, d);
        EXPECT_EQ(ColorSchemeController::Instance->curr_scheme, colours);
        EXPECT_EQ(s.map().store.scenery, store.scenery);
        EXPECT_EQ(s.gc().players_origin_x, ctx.players_origin_x);
        EXPECT_EQ(s.gc().players_origin_z, ctx.players_origin_z);
        EXPECT_EQ(GameController::collect_required, store.collect_required);
        ASSERT_EQ(s.map().toilet_papers_remaining.size(), store.placed_rolls.size());
        for (size_t i = 0; i < store.placed_rolls.size(); i++)
            EXPECT_EQ(s.map().toilet_papers_remaining[i]->position(),
                      store.placed_rolls[i].position);
        // Nothing else drew from the level random source.
        EXPECT_EQ(s.gc().level_rand->NextDouble(), rand.NextDouble());
    }
}

TEST(GameControllerSetUp, EachAsynchronousStepCompletesInALaterFrame) {
    LevelScene s(3);
    GameController& gc = s.gc();
    // The first frame runs the start: difficulty and name, but no colours, map or characters.
    s.harness->frames(1);
    EXPECT_TRUE(GUIController::IsActive(s.gui().loading_spinner));
    EXPECT_TRUE(gc.ALL_HUMANS_.empty());
    EXPECT_EQ(s.gui().GUI_levelnumber->text, "Store #3");
    int frames = 0;
    while (!GUIController::IsActive(s.gui().intro_store_splash) && frames < 60) {
        s.harness->frames(1);
        frames++;
        if (gc.ALL_HUMANS_.empty()) continue;
        // The characters come a frame after the poster is asked for; the music a frame later.
        EXPECT_TRUE(GUIController::IsActive(s.gui().loading_spinner) ||
                    GUIController::IsActive(s.gui().intro_store_splash));
    }
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 30);
    // The generated poster takes a few frames of pixel work, which the store does not wait for:
    // the splash shows no picture until it is there.
    int poster_frames = 0;
    while (!s.gc().poster_picture && poster_frames < 30) {
        EXPECT_FALSE(s.gui().store_graphic->enabled());
        s.harness->frames(1);
        poster_frames++;
    }
    EXPECT_TRUE(s.gui().store_graphic->enabled());
    EXPECT_FALSE(GUIController::IsActive(s.gui().loading_spinner));
    // Ten shoppers, the player and the level's boss, the Turd-nado.
    EXPECT_EQ(gc.ALL_HUMANS_.size(), 12u);
    EXPECT_EQ(s.gui().curr_begin_button_context, begin_button_context::store_intro);
    EXPECT_NE(s.gui().intro_store_number->text.find("Store #3 - <color=#"), std::string::npos);
    EXPECT_NE(s.gui().intro_store_number->text.find(">Normal</color>"), std::string::npos);
    EXPECT_TRUE(s.gc().poster_picture != nullptr &&
                s.gui().store_graphic->sprite == "store_poster");
    // The begin button ignores presses for its first second.
    EXPECT_FALSE(s.gui().can_click_begin_button);
    gc.PressBeginGameplay();
    EXPECT_TRUE(GUIController::IsActive(s.gui().intro_store_splash));
    s.harness->seconds(1.05);
    EXPECT_TRUE(s.gui().can_click_begin_button);
    gc.PressBeginGameplay();
    EXPECT_FALSE(GUIController::IsActive(s.gui().intro_store_splash));
}

// A run that draws nothing (headless) opens the same store, its shoppers and its boss, and goes
// without the poster, which is only ever seen.
TEST(GameControllerSetUp, ARunThatDrawsNothingOpensTheStoreWithoutItsPoster) {
    LevelScene s(3);
    hw::engine().set_frames_drawn(false);
    ASSERT_TRUE(s.UntilIntro());
    s.harness->frames(30);
    EXPECT_EQ(s.gc().ALL_HUMANS_.size(), 12u);
    EXPECT_EQ(s.gc().poster_picture, nullptr);
    EXPECT_FALSE(s.gui().store_graphic->enabled());
    EXPECT_FALSE(GUIController::IsActive(s.gui().loading_spinner));
}

TEST(GameControllerLevelEnd, SecondTimeUpDoesNothing) {
    LevelScene s(1);
    ASSERT_TRUE(s.UntilIntro());
    s.harness->seconds(1.1);
    s.gc().PressBeginGameplay();
    ASSERT_TRUE(s.UntilRunning(8.0));
    EXPECT_TRUE(s.gc().countdown);
    s.gc().TimeUp();
    EXPECT_EQ(s.gc().curr_level_status, level_status::finished);
    EXPECT_FALSE(s.gc().countdown);
    EXPECT_FALSE(s.gc().random_yelling);
    auto* canvas = s.gui().mainCanvas->get_component<hw::Animation>();
    EXPECT_TRUE(canvas->is_playing("times-up"));
    s.harness->seconds(0.5);
    const double into_clip = canvas->time();
    s.gc().TimeUp();
    EXPECT_EQ(s.harness->logs().count("Level 1 ended"), 1u);
    EXPECT_DOUBLE_EQ(canvas->time(), into_clip);  // not restarted
    // The stopped store clock no longer ticks.
    const std::string shown = s.gui().time_remaining_text->text;
    s.harness->seconds(3.0);
    EXPECT_EQ(s.gui().time_remaining_text->text, shown);
}

TEST(GameControllerStart, LevelNumberFromThePreferenceOrTheDeveloperLevel) {
    {
        LevelScene s(0);  // "curr_level" 0 means level 1, written back
        s.harness->frames(1);
        EXPECT_EQ(GameController::level_number, 1);
        EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("curr_level"), 1);
    }
    ResetLevelStatics();
    hw::QuickSoundAssets sounds;
    hw::Harness h;
    RegisterGameScenes();
    DevControl::dev_test_level = 9;
    hw::PlayerPrefs::Instance().SetInt("curr_level", 20);
    ASSERT_TRUE(h.load("4-MainGame"));
    h.frames(1);
    EXPECT_EQ(GameController::level_number, 9);
    EXPECT_TRUE(GUIController::IsActive(GUIController::Instance->dev_buttons));
    ASSERT_TRUE(h.run_until(
        [] {
            return GUIController::Instance->curr_begin_button_context ==
                   begin_button_context::store_intro;
        },
        2.0));
    // A development start places no rolls.
    EXPECT_TRUE(mapControl::Instance->toilet_papers_remaining.empty());
    ResetLevelStatics();
}

TEST(GameControllerStart, StoredLevelOutOfRangeIsPlayedAtTheNearestEnd) {
    struct Case {
        int stored;
        int played;
    };
    constexpr int kMax = LevelProgression::kMaxLevel;
    for (const Case& c : {Case{-5, 1}, Case{INT_MIN, 1}, Case{kMax + 1, kMax},
                          Case{2147483645, kMax}, Case{INT_MAX, kMax}}) {
        hw::log::Capture log;
        LevelScene s(c.stored);
        ASSERT_TRUE(s.UntilIntro()) << c.stored;
        EXPECT_EQ(GameController::level_number, c.played) << c.stored;
        EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("curr_level"), c.played) << c.stored;
        EXPECT_EQ(log.count("is out of range; playing level"), 1u) << c.stored;
    }
}

// Keys move the player only while the store is open; right wins over left, and the first
// bound key used turns on the key labels once.
TEST(GameControllerInput, KeysMoveThePlayerWhileRunning) {
    LevelScene s(1, /*autopilot=*/true);
    hw::ScriptedInput keys;
    GameController& gc = s.gc();
    ASSERT_TRUE(s.UntilIntro());
    s.PlayerByHand();
    auto player = [&]() -> const humanoid& { return *gc.player_humanoid; };
    keys.press("D");
    s.harness->frames(2);
    EXPECT_EQ(player().h_input, 0.0f);
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("show_key_bindings"), 0);
    ASSERT_TRUE(
        s.harness->run_until([&] { return gc.curr_level_status == level_status::RUNNING; }, 10.0));
    s.harness->frames(1);
    EXPECT_EQ(player().h_input, 1.0f);
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("show_key_bindings"), 1);
    EXPECT_TRUE(s.gui().showing_key_bindings);
    EXPECT_EQ(s.gui().text_movement_right->text, "[D]");
    keys.press("A");
    keys.press("W");
    s.harness->frames(1);
    EXPECT_EQ(player().h_input, std::sqrt(0.5f));
    EXPECT_EQ(player().v_input, std::sqrt(0.5f));
    keys.release("D");
    keys.release("A");
    keys.release("W");
    s.harness->frames(1);
    EXPECT_EQ(player().h_input, 0.0f);
    EXPECT_EQ(player().v_input, 0.0f);
}

// A level whose song cannot load still opens its intro, a few seconds late, with a warning.
TEST(GameControllerSetUp, MissingMusicDelaysButDoesNotStopTheIntro) {
    LevelScene s(2);
    std::filesystem::remove_all(hw::assets_root() / "Music");
    ASSERT_FALSE(s.UntilIntro());  // two seconds: still waiting for the song
    ASSERT_TRUE(s.harness->run_until(
        [] {
            return GUIController::Instance->curr_begin_button_context !=
                   begin_button_context::unknown;
        },
        GameController::kMusicWaitSeconds));
    EXPECT_TRUE(s.harness->logs().contains("Level music did not load"));
    EXPECT_FALSE(GUIController::IsActive(s.gui().loading_spinner));
}

// With automatic collection on, the player picks up a pack within reach every 0.2 s once the
// store is open, and not before.
TEST(GameControllerInput, AutoCollectStartsWhenTheStoreOpens) {
    LevelScene s(1, /*autopilot=*/true);
    hw::PlayerPrefs::Instance().SetInt("auto_roll_collection", 1);
    GameController& gc = s.gc();
    ASSERT_TRUE(s.UntilIntro());
    s.PlayerByHand();
    humanoid& player = *gc.player_humanoid;
    auto park_at_pack = [&](size_t i) {
        player.game_object().set_position(s.map().toilet_papers_remaining.at(i)->position());
    };
    park_at_pack(0);
    s.harness->seconds(1.0);
    EXPECT_EQ(player.filled_slots(), 0);
    ASSERT_TRUE(
        s.harness->run_until([&] { return gc.curr_level_status == level_status::RUNNING; }, 10.0));
    EXPECT_TRUE(gc.auto_collect);
    park_at_pack(0);
    s.harness->seconds(0.1);
    EXPECT_EQ(player.filled_slots(), 0);  // the first try comes 0.2 s after opening
    s.harness->seconds(0.15);
    EXPECT_EQ(player.filled_slots(), 1);
    park_at_pack(0);
    s.harness->seconds(0.25);
    EXPECT_EQ(player.filled_slots(), 2);
    gc.TimeUp();
    EXPECT_FALSE(gc.auto_collect);
}

// The camera rig stays put until CamOverPlayers, then closes on the player plus its offset each
// physics step by the step length times the follow rate.
TEST(GameControllerCamera, FollowsThePlayerOnceOverIt) {
    LevelScene s(1);
    GameController& gc = s.gc();
    ASSERT_TRUE(s.UntilIntro());
    hw::GameObject& rig = *gc.main_camera_parent;
    const glm::vec3 before = rig.position();
    s.harness->physics_steps(5);
    EXPECT_EQ(rig.position(), before);
    gc.CamOverPlayers();
    const glm::vec3 player = gc.player_humanoid->game_object().position();
    EXPECT_LT(glm::distance(rig.position(), player + 0.2f * gc.cam_offset), 1e-5f);
    EXPECT_LT(glm::distance(rig.forward(), glm::normalize(-gc.cam_offset)), 1e-4f);
    const glm::vec3 target = player + gc.cam_offset;
    const float gap = glm::distance(rig.position(), target);
    s.harness->physics_steps(1);
    EXPECT_NEAR(glm::distance(rig.position(), target), gap * (1.0f - 0.02f * 2.0f), 1e-4f);
    s.harness->physics_steps(400);
    EXPECT_LT(glm::distance(rig.position(), target), 1e-3f);
}

// Once the store has been open five seconds, the first shopper within 2.5 of the player yells
// about every 1.25 to 1.75 s, in a man's or a woman's voice by its gender; nobody near, no yell.
TEST(GameControllerYelling, TheShopperNextToThePlayerYellsInItsVoice) {
    LevelScene s(1, /*autopilot=*/true);
    GameController& gc = s.gc();
    ASSERT_TRUE(s.UntilIntro());
    s.PlayerByHand();
    ASSERT_TRUE(
        s.harness->run_until([&] { return gc.curr_level_status == level_status::RUNNING; }, 10.0));
    humanoid& player = *gc.player_humanoid;
    const glm::vec3 at = player.game_object().position();
    humanoid* yeller = nullptr;
    for (hw::GameObject* o : gc.ALL_HUMANS_) {
        auto* h = o->get_component<humanoid>();
        h->input_enabled = false;
        if (h == &player) continue;
        if (!yeller) {
            yeller = h;
            o->set_position(at + glm::vec3(0, 0, 1));
        } else {
            o->set_position(at + glm::vec3(0, 0, 20));
        }
    }
    auto yells_over = [&](double seconds) {
        std::map<std::string, std::set<hw::GameObject*>> heard;
        const double end = hw::engine().time() + seconds;
        while (hw::engine().time() < end) {
            s.harness->frames(1);
            for (auto& root : s.harness->scene().roots()) {
                auto* source = root->get_component<hw::AudioSourceComponent>();
                if (root->destroyed() || root->name() != "audio" || !source || !source->clip())
                    continue;
                const std::string& name = source->clip()->name();
                if (name.find("yell_") != std::string::npos && name != "clip_crowd_yelling")
                    heard[name.substr(0, name.find("yell_"))].insert(root.get());
            }
        }
        return heard;
    };
    for (const char* voice : {"male", "female"}) {
        SCOPED_TRACE(voice);
        yeller->gender = voice;
        const auto heard = yells_over(7.0);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.begin()->first, std::string(voice) + "_");
        // Five seconds of quiet first, then one yell per tick at most.
        EXPECT_GE(heard.begin()->second.size(), 1u);
        EXPECT_LE(heard.begin()->second.size(), 5u);
    }
    yeller->game_object().set_position(at + glm::vec3(0, 0, 3));
    EXPECT_TRUE(yells_over(4.0).empty());
}
