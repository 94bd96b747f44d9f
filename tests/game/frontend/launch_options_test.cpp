/*
 * Feeds argument lists, without a program name, to LaunchOptions::Parse and checks both outcomes.
 * A good list yields an object whose fields hold the converted values. A bad list yields an empty
 * result and a message in the string passed by reference.
 */
#include "game/frontend/launch_options.h"

#include <gtest/gtest.h>

TEST(LaunchOptions, ParsesOptions) {
    std::string err;
    auto o = LaunchOptions::Parse(
        {"--headless", "--scene", "engine-demo", "--seconds", "1.5", "--level", "7", "--seed", "42",
         "--autopilot", "--report", "--data-dir", "/tmp/x", "--window-size", "2160x1000"},
        err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "engine-demo");
    EXPECT_DOUBLE_EQ(*o->seconds, 1.5);
    EXPECT_EQ(*o->level, 7);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_TRUE(o->autopilot && o->report);
    EXPECT_EQ(o->data_dir, "/tmp/x");
    EXPECT_EQ(o->window_width, 2160);
    EXPECT_EQ(o->window_height, 1000);

    // The map command implies headless: no --headless is given here, yet the flag must come out
    // set.
    auto m = LaunchOptions::Parse({"map", "12", "--touch"}, err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(*m->map_level, 12);
    EXPECT_TRUE(m->touch && m->headless);
}

TEST(LaunchOptions, RejectsBadInput) {
    // In "1,5" the digits before the comma are a valid number, so the whole argument has to be
    // consumed, not just its start.
    for (std::vector<std::string> bad :
         std::vector<std::vector<std::string>>{{"--level"},
                                               {"--level", "0"},
                                               {"--level", "x"},
                                               {"--seconds", "-1"},
                                               {"--seconds", "1,5"},
                                               {"--bogus"},
                                               {"map"},
                                               {"map", "-3"},
                                               {"--windowed", "--fullscreen"},
                                               {"--window-size", "100"},
                                               {"--window-size", "0x0"},
                                               {"--window-size", "12x99999"}}) {
        // A fresh string for each case, so an earlier message cannot satisfy the check below.
        std::string err;
        EXPECT_FALSE(LaunchOptions::Parse(bad, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}
