/*
 * Checks that the PC answer follows the touch launch option, resetting the shared options around
 * it.
 */
#include "game/level/pc_detector.h"

#include <gtest/gtest.h>

#include "game/frontend/launch_options.h"

TEST(PcDetector, AComputerUnlessStartedAsATouchDevice) {
    LaunchOptions::Reset();
    EXPECT_TRUE(PcDetector::IsPlayingOnPC());
    LaunchOptions::Current().touch = true;
    EXPECT_FALSE(PcDetector::IsPlayingOnPC());
    LaunchOptions::Reset();
}
