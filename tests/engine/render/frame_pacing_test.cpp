/*
 * Checks frame timing at three points: the wait before a frame, the figures kept about frames
 * already recorded, and the limit on frames queued at once. The pacer and the statistics are
 * handed their times as plain numbers, so those tests never sleep. The queue test swaps a real GL
 * window instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/process_clock.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/frame_stats.h"
#include "engine/render/frames_in_flight.h"
#include "support/gl_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacer, HoldsTheRateAndStartsAfreshAfterALongFrame) {
    struct Case {
        const char* what;
        std::vector<double> frame_starts;  // clock times the loop asks at
        std::vector<double> waits;
    };
    // A late frame keeps the old schedule: asked at 1.5 intervals, the next slot is still 2, so
    // asking at 1.6 waits 0.4. At 0.2 s twelve intervals have passed, so the schedule restarts
    // there and 0.201 waits an interval less 0.001.
    const Case cases[] = {
        {"the first frame never waits", {5.0}, {0}},
        {"quick frames wait out the rest of the interval",
         {0, 0.004, kFrame + 0.010},
         {0, kFrame - 0.004, kFrame - 0.010}},
        {"a slightly late frame keeps the schedule",
         {0, kFrame * 1.5, kFrame * 1.6},
         {0, 0, kFrame * 0.4}},
        {"a frame a whole interval late does not cause a burst",
         {0, 0.2, 0.201},
         {0, 0, kFrame - 0.001}},
    };
    for (const Case& c : cases) {
        // The schedule carries over between calls, so each case needs its own pacer.
        hw::FramePacer pacer;
        for (size_t i = 0; i < c.frame_starts.size(); i++) {
            const double now = c.frame_starts[i];
            const double wait = pacer.wait_before_frame(now);
            EXPECT_NEAR(wait, c.waits[i], 1e-9) << c.what << ", frame " << i;
        }
    }
}

TEST(FrameStats, PercentilesSlowFramesAndDrawCalls) {
    hw::FrameStats stats;
    EXPECT_EQ(stats.summary().frames, 0u);
    double t = 0;
    // A slow first frame (set-up), 98 normal ones, one slow frame later on.
    const double slow_start = 0.3;
    t += slow_start;
    // The first also tells how long after the game's start it came, once.
    const double before_ms = hw::seconds_since_start() * 1000.0;
    hw::log::Capture capture;
    stats.record(slow_start, t, 5);
    const double after_ms = hw::seconds_since_start() * 1000.0;
    for (int i = 0; i < 98; i++) {
        t += 0.016;
        stats.record(0.016, t, 37);
    }
    t += 0.080;
    stats.record(0.080, t, 40);
    const hw::FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_NEAR(s.median_ms, 16.0, 1e-9);
    // Sorted, the 99th of the 100 times is the 80 ms frame; only the 300 ms one lies above it.
    EXPECT_NEAR(s.p99_ms, 80.0, 1e-9);
    EXPECT_NEAR(s.max_ms, 300.0, 1e-9);
    EXPECT_EQ(s.over_50ms, 2u);
    // The first slow frame ends at 0.3 s and is left out; the other ends at 0.3 + 98 * 0.016 +
    // 0.08 = 1.948 s.
    EXPECT_EQ(s.over_50ms_after_first_second, 1u);
    EXPECT_EQ(s.max_draw_calls, 40);
    EXPECT_GT(s.peak_resident_mb, 1.0);
    EXPECT_GE(s.first_frame_ms, before_ms);
    EXPECT_LE(s.first_frame_ms, after_ms);
    EXPECT_TRUE(capture.contains(hw::log::Level::Info, "First frame shown"));
    EXPECT_EQ(capture.count("First frame shown"), 1u);
}

using FramesInFlightTest = GlTest;

TEST_F(FramesInFlightTest, NeverMoreThanTheMaximumQueued) {
    hw::FramesInFlight frames(2);
    // Six frames against a maximum of two, so slots have to come free again for the loop to
    // finish.
    for (int i = 0; i < 6; i++) {
        frames.wait_for_slot();
        EXPECT_LT(frames.in_flight(), 2);
        renderer->begin_frame();
        window->swap();
        frames.frame_submitted();
        EXPECT_LE(frames.in_flight(), 2);
    }
}

}  // namespace
