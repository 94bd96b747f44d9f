#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "game/actors/ai_scr.h"
#include "game/actors/humanoid.h"
#include "game/command_line/level_reporter.h"
#include "game/frontend/audio_control.h"
#include "game/level/store_clock_text.h"
#include "support/level_scene.h"

using level_test::LevelScene;

// Level 1 from loading to the store closing, with the autopilot pressing BEGIN: the states come
// in order, the clocks count as a player sees them, and the run ends once nothing is left.
TEST(MainGameScene, Level1WithAutopilotFromLoadingToTheEnd) {
    LevelScene s(1, /*autopilot=*/true, /*real_sounds=*/true);
    ASSERT_TRUE(s.loaded);
    GameController& gc = s.gc();
    GUIController& gui = s.gui();

    std::vector<level_status> states{gc.curr_level_status};
    double intro_shown = -1, begun = -1, running = -1, finished = -1, cam_follow = -1, alarm = -1,
           tallied = -1;
    std::vector<std::string> clock_texts;
    std::string alarm_text;
    const std::regex counting(R"(Store opens in \d\.\d{4} s)");
    bool countdown_well_formed = true;
    bool seen_countdown = false;

    while (!hw::engine().quit_requested() && hw::engine().time() < 100.0) {
        s.harness->frames(1);
        const double t = hw::engine().time();
        if (gc.curr_level_status != states.back()) states.push_back(gc.curr_level_status);
        if (intro_shown < 0 && gui.curr_begin_button_context == begin_button_context::store_intro)
            intro_shown = t;
        if (intro_shown >= 0 && begun < 0 && !GUIController::IsActive(gui.intro_store_splash))
            begun = t;
        if (cam_follow < 0 && !gc.cam_disabled) cam_follow = t;
        if (running < 0 && gc.curr_level_status == level_status::RUNNING) {
            running = t;
            EXPECT_EQ(gui.time_til_open_text->text, "Store opens in 0.0000 s");
            EXPECT_EQ(gui.intro_time_text->text, "6:00am");
            for (hw::GameObject* o : gc.ALL_HUMANS_)
                EXPECT_TRUE(o->get_component<humanoid>()->input_enabled);
        }
        if (begun >= 0 && running < 0 && !gui.time_til_open_text->text.empty()) {
            seen_countdown = true;
            countdown_well_formed &= std::regex_match(gui.time_til_open_text->text, counting);
            const std::string& clock = gui.intro_time_text->text;
            EXPECT_TRUE(clock == "5:59am" || clock == "5 59am") << clock;
        }
        if (running >= 0 &&
            (clock_texts.empty() || clock_texts.back() != gui.time_remaining_text->text))
            clock_texts.push_back(gui.time_remaining_text->text);
        if (alarm < 0 && running >= 0 && gui.time_remaining_text->color == gui.alarm_time_color) {
            alarm = t;
            alarm_text = gui.time_remaining_text->text;
        }
        if (tallied < 0 && gc.can_press_round_end_buttons) tallied = t;
        if (finished < 0 && gc.curr_level_status == level_status::finished) {
            finished = t;
            EXPECT_EQ(gui.time_remaining_text->text, "0:00");
            for (hw::GameObject* o : gc.ALL_HUMANS_)
                EXPECT_FALSE(o->get_component<humanoid>()->input_enabled);
            EXPECT_TRUE(gui.mainCanvas->get_component<hw::Animation>()->is_playing("times-up"));
        }
    }

    EXPECT_EQ(states, (std::vector<level_status>{level_status::not_started_yet,
                                                 level_status::RUNNING, level_status::finished}));
    ASSERT_GE(intro_shown, 0);
    EXPECT_LT(intro_shown, 0.5);  // the asynchronous steps and the poster's pixel work
    EXPECT_NEAR(begun - intro_shown, 1.0, 0.05);  // the begin button wakes after 1 s
    EXPECT_NEAR(cam_follow - begun, 6.0, 0.1);
    EXPECT_NEAR(running - begun, 7.2, 0.1);
    EXPECT_NEAR(finished - running, 75.0, 0.6);
    EXPECT_NEAR(finished, 82.2 + begun, 0.7);
    EXPECT_NEAR(alarm - running, 60.0, 0.6);
    EXPECT_EQ(alarm_text, "0:15");
    EXPECT_TRUE(seen_countdown);
    EXPECT_FALSE(s.harness->logs().contains("Level music did not load"));
    EXPECT_TRUE(AudioControl::hasLoaded);
    EXPECT_TRUE(countdown_well_formed);
    // Every second from 1:15 down to 0:00, once each, in order.
    ASSERT_EQ(clock_texts.size(), 76u);
    for (int i = 0; i <= 75; i++) EXPECT_EQ(clock_texts[75 - i], StoreClockText::Remaining(i));
    // "Store Closed!", then the tally, then the autopilot ends the run a few seconds later.
    EXPECT_TRUE(hw::engine().quit_requested());
    EXPECT_GT(tallied - finished, 2.4);
    EXPECT_NEAR(hw::engine().time() - tallied, 3.0, 0.1);

    const auto report = nlohmann::json::parse(*LevelReportLine());
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["difficulty"], "easy");
    EXPECT_EQ(report["collect_required"], GameController::collect_required);
    EXPECT_EQ(report["collected_this_level"], gc.collected_this_level);
    EXPECT_EQ(report["requirement_met"],
              gc.collected_this_level >= GameController::collect_required);
    EXPECT_EQ(report["shoppers_banked"], gc.play_stats.shopper_banked_rolls);
    EXPECT_EQ(report["packs_knocked_out"], gc.play_stats.packs_knocked_out);
    EXPECT_EQ(report["fly_offs"], gc.play_stats.fly_offs);
    EXPECT_EQ(report["stuns"], gc.play_stats.stuns);
    EXPECT_EQ(report["status"], "finished");
    EXPECT_EQ(report["result"], report["requirement_met"] ? "passed" : "failed");
    EXPECT_EQ(report["level_style"], "store");
    EXPECT_EQ(report["store_name"], gc.store_name);
    EXPECT_NE(gc.store_name, "?");
}

struct AutopilotLevelCase {
    int level;
    bool must_pass;
};

// Whole levels played by the autopilot's player among the ten shoppers: every one reaches its
// end; the shoppers bank, fight and fly; the player passes the easy and normal ones, and on a
// boss level keeps out of the big boss's mouth.
TEST(MainGameScene, AutopilotPlaysWholeLevelsAmongTheShoppers) {
    const AutopilotLevelCase cases[] = {{1, true}, {3, true}, {4, true}, {5, false}, {12, false}};
    for (const AutopilotLevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        LevelScene s(c.level, /*autopilot=*/true);
        ASSERT_TRUE(s.loaded);
        GameController& gc = s.gc();
        int most_flying = 0;
        int most_stunned = 0;
        bool player_moved = false;
        glm::vec3 player_start(0.0f);
        while (!hw::engine().quit_requested() && hw::engine().time() < 100.0) {
            s.harness->frames(1);
            if (gc.curr_level_status != level_status::RUNNING) continue;
            if (!player_moved && player_start == glm::vec3(0.0f))
                player_start = gc.player_humanoid->game_object().position();
            player_moved |=
                glm::distance(player_start, gc.player_humanoid->game_object().position()) > 3;
            int flying = 0, stunned = 0;
            for (hw::GameObject* o : gc.ALL_HUMANS_)
                if (auto* brain = o->get_component<ai_scr>()) {
                    flying += brain->_isFlyingOff;
                    stunned += brain->_isStunned;
                }
            most_flying = std::max(most_flying, flying);
            most_stunned = std::max(most_stunned, stunned);
        }
        EXPECT_EQ(gc.curr_level_status, level_status::finished);
        EXPECT_FALSE(gc.PlayerDevoured());
        EXPECT_TRUE(player_moved);
        EXPECT_GT(gc.play_stats.shopper_banked_rolls, 0);
        EXPECT_GT(gc.play_stats.packs_knocked_out, 0);
        EXPECT_GT(gc.play_stats.fly_offs, 0);
        EXPECT_GE(gc.play_stats.fly_offs, gc.play_stats.stuns);
        EXPECT_GE(gc.play_stats.stuns, gc.play_stats.fly_offs - 10);
        EXPECT_GT(most_flying, 0);
        EXPECT_GT(most_stunned, 0);
        EXPECT_EQ(gc.collected_this_level % GameController::rolls_per_pack, 0);
        if (c.must_pass) {
            EXPECT_GE(gc.collected_this_level, GameController::collect_required);
        }
    }
}

// --report: a level that ends prints its line once, as it ends; the line at exit is only for a
// run stopped before the end, since after the store closes the shoppers still land and stun.
TEST(MainGameScene, TheReportLineComesOncePerLevel) {
    struct Case {
        double stop_at;
        std::vector<std::string> statuses;
    };
    for (const Case& c : {Case{20.0, {"RUNNING"}}, Case{100.0, {"finished"}}}) {
        SCOPED_TRACE(c.stop_at);
        LevelScene s(1, /*autopilot=*/true);
        ASSERT_TRUE(s.loaded);
        s.gc().game_object().add_component<LevelReporter>();
        testing::internal::CaptureStdout();
        while (!hw::engine().quit_requested() && hw::engine().time() < c.stop_at)
            s.harness->frames(1);
        LevelReporter::PrintAtExit();
        std::vector<std::string> statuses;
        std::istringstream out(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(out, line);)
            statuses.push_back(nlohmann::json::parse(line)["status"]);
        EXPECT_EQ(statuses, c.statuses);
    }
}

// A level plays the same whatever addresses its objects get: a shopper or the autopilot heading
// for a roll that was taken, freed and followed by a new roll at the same address must not
// take the new roll for it. Each play starts after a different pattern of allocations.
TEST(MainGameScene, ALevelPlaysTheSameWhateverAddressesItsObjectsGet) {
    for (int level : {5, 17}) {
        SCOPED_TRACE(level);
        std::vector<std::vector<int>> results;
        for (size_t spacing : {0u, 1u, 3u}) {
            std::vector<std::unique_ptr<char[]>> shuffle;
            for (size_t i = 0; i < 4000 * spacing; i++)
                shuffle.push_back(std::make_unique<char[]>(16 + (i * 40) % 400));
            for (size_t i = 0; i < shuffle.size(); i += 2) shuffle[i].reset();
            LevelScene s(level, /*autopilot=*/true);
            ASSERT_TRUE(s.loaded);
            GameController& gc = s.gc();
            while (!hw::engine().quit_requested() && hw::engine().time() < 100.0 &&
                   gc.curr_level_status != level_status::finished)
                s.harness->frames(1);
            results.push_back({gc.collected_this_level, gc.play_stats.shopper_banked_rolls,
                               gc.play_stats.packs_knocked_out, gc.play_stats.fly_offs,
                               gc.play_stats.stuns});
        }
        EXPECT_EQ(results[1], results[0]);
        EXPECT_EQ(results[2], results[0]);
    }
}
