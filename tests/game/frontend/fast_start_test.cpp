/*
 * Checks what a launch stores in the player preferences on a computer and on touch. Both tests
 * follow one path per device: set the launch options, launch on a fresh harness, check the
 * preferences, change and save them, then launch again from the same data folder. The launch
 * options and start-up statics outlive a harness, so each test resets them at its end.
 */
#include "game/frontend/fast_start.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "game/frontend/launch_options.h"

// The first launch writes the defaults of its kind of device; later launches leave the
// player's own choices alone.
TEST(FastStart, FirstLaunchDefaultsByDeviceAndLaterChangesSurvive) {
    struct Case {
        bool touch;
        int auto_roll, vibrations, line;
        bool key_labels_written;
    };
    for (const Case c : {Case{false, 0, 0, 1, true}, Case{true, 1, 1, 1, false}}) {
        SCOPED_TRACE(c.touch ? "touch" : "computer");
        hw::Harness harness;
        LaunchOptions::Reset();
        LaunchOptions::Current().touch = c.touch;
        hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
        FastStart::Launch();
        EXPECT_EQ(FastStart::influencer_mode, !c.touch);
        // The fallback of -1 tells a missing key from a stored 0, which is what a computer expects
        // here.
        EXPECT_EQ(prefs.GetInt("auto_roll_collection", -1), c.auto_roll);
        EXPECT_EQ(prefs.GetInt("vibrations", -1), c.vibrations);
        EXPECT_EQ(prefs.GetInt("draw_line_to_cashier", -1), c.line);
        EXPECT_EQ(prefs.HasKey("show_key_bindings"), c.key_labels_written);
        if (c.key_labels_written) {
            EXPECT_EQ(prefs.GetInt("show_key_bindings"), 1);
        }
        // These flags are set on both devices, so touch has got_key_bindings_preference at 1
        // although show_key_bindings itself was not written.
        for (const char* flag : {"got_auto_roll_preference", "got_cashier_line_preference",
                                 "got_vibrations_preference", "got_key_bindings_preference"})
            EXPECT_EQ(prefs.GetInt(flag), 1) << flag;

        // The player changes everything in the settings; the next launch keeps it.
        prefs.SetInt("auto_roll_collection", 1 - c.auto_roll);
        // One minus the default always differs from it: a computer goes from 0 to 1, touch from 1
        // to 0, so reapplied defaults would fail the checks below.
        prefs.SetInt("vibrations", 1 - c.vibrations);
        prefs.SetInt("draw_line_to_cashier", 0);
        prefs.SetInt("show_key_bindings", 0);
        prefs.Save();
        hw::Harness restart(harness.data_dir());
        FastStart::Launch();
        hw::PlayerPrefs& again = hw::PlayerPrefs::Instance();
        EXPECT_EQ(again.GetInt("auto_roll_collection"), 1 - c.auto_roll);
        EXPECT_EQ(again.GetInt("vibrations"), 1 - c.vibrations);
        EXPECT_EQ(again.GetInt("draw_line_to_cashier"), 0);
        EXPECT_EQ(again.GetInt("show_key_bindings"), 0);
    }
    LaunchOptions::Reset();
    FastStart::ResetStatics();
}

// The first screen of either device speaks the device's language, menu or not; a language the
// player chose later stands on the next launch.
TEST(FastStart, TheFirstLaunchTakesTheDeviceLanguage) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "computer");
        hw::Harness harness;
        LaunchOptions::Reset();
        LaunchOptions::Current().touch = touch;
        // The last argument replaces a LANGUAGE already set on the machine running the test.
        setenv("LANGUAGE", "fr", 1);
        FastStart::Launch();
        EXPECT_EQ(hw::PlayerPrefs::Instance().GetString("lang"), "french");
        EXPECT_EQ(FastStart::FirstScene(), touch ? "2-Characterselect" : "99-Intro");
        hw::PlayerPrefs::Instance().SetString("lang", "spanish");
        hw::PlayerPrefs::Instance().Save();
        hw::Harness restart(harness.data_dir());
        FastStart::Launch();
        // Removed only after the second launch, so the stored "spanish" has to win while the
        // device still says French.
        unsetenv("LANGUAGE");
        EXPECT_EQ(hw::PlayerPrefs::Instance().GetString("lang"), "spanish");
    }
    LaunchOptions::Reset();
    FastStart::ResetStatics();
}
