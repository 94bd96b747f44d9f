/*
 * Checks that the harness advances a scene by seconds, physics steps or a condition, using a
 * component that counts its own updates.
 */
#include "engine/headless/harness.h"

#include <gtest/gtest.h>

namespace {
struct Steps : hw::ComponentOf<Steps> {
    int fixed = 0, frames = 0;
    void fixed_update() override { fixed++; }
    void update() override { frames++; }
};
}  // namespace

TEST(Harness, StepsFramesSecondsAndPhysicsSteps) {
    hw::Harness h;
    hw::engine().register_scene("steps",
                                [](hw::Scene& s) { s.create("o")->add_component<Steps>(); });
    ASSERT_TRUE(h.load("steps"));
    auto* s = h.scene().find("o")->get_component<Steps>();
    h.seconds(2.0);
    EXPECT_EQ(s->frames, 120);
    // Two seconds hold 120 frames of 1/60 s and 100 steps of 0.02 s, so a step lost to rounding
    // would show here.
    EXPECT_EQ(s->fixed, 100);
    h.physics_steps(7);
    EXPECT_EQ(s->fixed, 107);
    EXPECT_TRUE(h.run_until([&] { return s->frames >= 200; }, 5.0));
    // A condition that stays false gives up after half a second.
    EXPECT_FALSE(h.run_until([] { return false; }, 0.5));
    EXPECT_FALSE(h.load("no such scene"));
    EXPECT_TRUE(h.logs().contains("no such scene"));
}
