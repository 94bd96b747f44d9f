#include "game/frontend/vibration_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/headless/harness.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "game/frontend/launch_options.h"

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
    void TearDown() override { LaunchOptions::Reset(); }

    hw::Harness h;
    std::vector<RumbleCall> calls;
};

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
        {"started as a touch device", true, 1, true, false},
    };
    for (const Case& c : cases) {
        calls.clear();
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
        ASSERT_EQ(calls.size(), c.rumbles ? 1u : 0u) << c.what;
        if (c.rumbles) {
            VibrationManager::Rumble heavy = VibrationManager::RumbleFor(HapticType::Heavy);
            EXPECT_EQ(calls[0].low, heavy.low);
            EXPECT_EQ(calls[0].high, heavy.high);
            EXPECT_EQ(calls[0].ms, heavy.ms);
        }
    }
}

TEST(VibrationManager, StrongerKindsRumbleHarderAndUnknownKindsGetAPulse) {
    auto strength = [](HapticType t) {
        VibrationManager::Rumble r = VibrationManager::RumbleFor(t);
        return r.low + r.high;
    };
    EXPECT_LT(strength(HapticType::Light), strength(HapticType::Medium));
    EXPECT_LT(strength(HapticType::Medium), strength(HapticType::Heavy));
    EXPECT_LT(strength(HapticType::Soft), strength(HapticType::Rigid));
    VibrationManager::Rumble other = VibrationManager::RumbleFor(static_cast<HapticType>(9));
    EXPECT_GT(other.ms, 0);
    EXPECT_GT(other.low + other.high, 0.0f);
}

}  // namespace
