/*
 * Checks when a haptic makes the gamepad rumble and how strong and long that rumble is. The
 * fixture puts a recording function in place of the input layer's rumble handler, so a test sets
 * the preference, the launch option and the scripted gamepad, triggers a haptic and reads what
 * arrived. The table of pulses needs no harness and is checked without the fixture. The last test
 * launches the game twice over one data folder to show that the player's choice outlives a launch.
 */
#include "game/frontend/vibration_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/harness.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/text.h"
#include "game/frontend/fast_start.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/settings_control.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

namespace {

struct RumbleCall {
    float low, high;
    int ms;
};

class Haptics : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchOptions::Reset();
        hw::Input::instance().set_rumble_handler([this](float low, float high, int ms) {
            calls.push_back({low, high, ms});
            return true;
        });
    }
    // Launch options are shared by the whole process, so a touch flag set by a test must not reach
    // the next one.
    void TearDown() override { LaunchOptions::Reset(); }

    hw::Harness h;
    std::vector<RumbleCall> calls;
};

// Each row after the first changes one condition of the first row, so a failing row points at the
// condition that broke.
TEST_F(Haptics, RumbleOnlyOnAComputerWithAGamepadAndVibrationsOn) {
    struct Case {
        const char* what;
        bool gamepad;
        int vibrations;  // -1: never set
        bool touch;
        bool rumbles;
    };
    const Case cases[] = {
        {"all conditions met", true, 1, false, true},
        {"no gamepad", false, 1, false, false},
        {"vibrations off", true, 0, false, false},
        {"vibrations never set", true, -1, false, false},
        {"vibrations any other number than 0", true, 2, false, true},
        {"started as a touch device", true, 1, true, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Without the wipe the -1 row would still find the number stored by the row before it.
        hw::PlayerPrefs::Instance().DeleteAll();
        if (c.vibrations >= 0) hw::PlayerPrefs::Instance().SetInt("vibrations", c.vibrations);
        LaunchOptions::Current().touch = c.touch;
        hw::ScriptedInput script;
        if (c.gamepad)
            script.connect_gamepad();
        else
            script.disconnect_gamepad();
        hw::Input::instance().begin_frame();

        VibrationManager::TriggerHaptic(HapticType::Heavy);
        // Stops the test on a wrong count, because calls[0] is read below.
        ASSERT_EQ(calls.size(), c.rumbles ? 1u : 0u) << c.what;
        if (c.rumbles) {
            VibrationManager::Rumble heavy = VibrationManager::RumbleFor(HapticType::Heavy);
            EXPECT_EQ(calls[0].low, heavy.low);
            EXPECT_EQ(calls[0].high, heavy.high);
            EXPECT_EQ(calls[0].ms, heavy.ms);
        }
    }
}

// Each kind's pulse, and the gamepad's rumble made from it: both motors at the pulse's share of
// full amplitude, a little longer for the motors to spin up.
TEST(VibrationManager, PulsesByKindAndTheirRumbles) {
    struct Case {
        int type;
        int ms, amplitude;
    };
    // Kind 1 lasts 40 ms at 120, so both motors run at 120 / 255, about 0.47, for 40 ms plus
    // kSpinUpMs. Kinds 5 and -1 share one pulse, 40 ms at 100.
    for (const Case c : {Case{0, 20, 40}, Case{1, 40, 120}, Case{2, 80, 255}, Case{3, 30, 200},
                         Case{4, 30, 60}, Case{5, 40, 100}, Case{-1, 40, 100}}) {
        SCOPED_TRACE(c.type);
        const auto type = static_cast<HapticType>(c.type);
        const VibrationManager::Pulse p = VibrationManager::PulseFor(type);
        EXPECT_EQ(p.ms, c.ms);
        EXPECT_EQ(p.amplitude, c.amplitude);
        const VibrationManager::Rumble r = VibrationManager::RumbleFor(type);
        EXPECT_FLOAT_EQ(r.low, static_cast<float>(c.amplitude) / 255.0f);
        EXPECT_FLOAT_EQ(r.high, r.low);
        EXPECT_EQ(r.ms, c.ms + VibrationManager::kSpinUpMs);
    }
}

// Vibrations switched off in the settings stay off on the next launch: the line reads
// DISABLED and a hit gives no rumble.
TEST_F(Haptics, TurnedOffVibrationsStayOffOnTheNextLaunch) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "computer");
        // One folder serves both launches of a pass, which is how the second finds the saved
        // choice; the other pass starts with a new one.
        hw::TempDir data;
        auto launch = [&] {
            ResetLevelStatics();
            LaunchOptions::Reset();
            // Set before the game loads, since the default for vibrations depends on it.
            LaunchOptions::Current().touch = touch;
            auto harness = std::make_unique<hw::Harness>(data.path());
            RegisterGameScenes();
            FastStart::Launch();
            EXPECT_TRUE(harness->load("1-Menu"));
            harness->seconds(0.5);
            hw::Input::instance().set_rumble_handler([this](float low, float high, int ms) {
                calls.push_back({low, high, ms});
                return true;
            });
            hw::ScriptedInput().connect_gamepad();
            hw::Input::instance().begin_frame();
            SettingsControl::Instance->OpenSettings();
            return harness;
        };
        {
            // The enclosing block destroys this harness before the second launch builds its own
            // over the same folder.
            auto first = launch();
            // The first launch's default: on for touch, off on a computer; the player makes
            // sure it is on, then switches it off.
            if (hw::PlayerPrefs::Instance().GetInt("vibrations") == 0)
                SettingsControl::Instance->PressEnableDisableVibrations();
            ASSERT_EQ(hw::PlayerPrefs::Instance().GetInt("vibrations"), 1);
            calls.clear();
            VibrationManager::TriggerHaptic(HapticType::Heavy);
            // Touch devices have no vibrator backend; a computer's gamepad rumbles.
            EXPECT_EQ(calls.size(), touch ? 0u : 1u);
            SettingsControl::Instance->PressEnableDisableVibrations();
        }
        // Cleared before the launch and not after it, so a rumble during the menu's start would
        // fail the last check too.
        calls.clear();
        auto next = launch();
        // The fallback of -1 keeps a missing preference from passing as a saved 0.
        EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("vibrations", -1), 0);
        EXPECT_NE(SettingsControl::Instance->text_vibrations->text.find("DISABLED"),
                  std::string::npos);
        VibrationManager::TriggerHaptic(HapticType::Heavy);
        EXPECT_TRUE(calls.empty());
    }
    ResetLevelStatics();
    LaunchOptions::Reset();
    FastStart::ResetStatics();
}

}  // namespace
