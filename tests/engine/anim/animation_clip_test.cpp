/*
 * Checks the data side of animation without an engine: what a track gives at a time between, on
 * and outside its keys, how a clip orders its events, and how a property name is split into a
 * built-in kind and a component. The animation tests build on these rules.
 */
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

using namespace hw;

namespace {

struct Sample {
    Interpolation interpolation;
    float time;
    float expected;
};

}  // namespace

TEST(AnimTrack, EvaluatesBetweenAndBeyondKeys) {
    // The keys are 2 at time 1 and 6 at time 3, and the first key's interpolation rules the
    // stretch up to the second. Smooth at 1.5 is a quarter of the way: 3 * 0.25^2 - 2 * 0.25^3 =
    // 0.15625, and 2 + 4 * 0.15625 = 2.625.
    const Sample cases[] = {
        {Interpolation::Linear, -1.0f, 2.0f}, {Interpolation::Linear, 1.0f, 2.0f},
        {Interpolation::Linear, 2.0f, 4.0f},  {Interpolation::Linear, 3.0f, 6.0f},
        {Interpolation::Linear, 9.0f, 6.0f},  {Interpolation::Step, 2.9f, 2.0f},
        {Interpolation::Step, 3.0f, 6.0f},    {Interpolation::Smooth, 1.5f, 2.625f},
        {Interpolation::Smooth, 2.0f, 4.0f},  {Interpolation::Smooth, 2.5f, 5.375f},
    };
    for (const Sample& c : cases) {
        AnimTrack t;
        t.add_key(1.0f, 2.0f, c.interpolation);
        t.add_key(3.0f, 6.0f);
        EXPECT_FLOAT_EQ(t.evaluate(c.time), c.expected)
            << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.time;
    }
}

TEST(AnimTrack, EndKeysAreHitExactlyAndEqualTimesJump) {
    AnimTrack t;
    t.add_key(0.0f, 0.1f);
    t.add_key(0.7f, 0.3f);
    t.add_key(0.7f, 5.0f);
    t.add_key(1.3f, 1.0f);
    EXPECT_EQ(t.evaluate(0.7f), 5.0f) << "a jump takes the later key at its time";
    EXPECT_EQ(t.evaluate(0.69999f) < 0.31f, true);
    // The tally waits for exactly 1; values near the end must never overshoot it.
    EXPECT_EQ(t.evaluate(1.3f), 1.0f);
    // This stretch falls from 5 to 1, so an overshoot would show as a value below 1.
    for (float x = 0.7f; x < 1.3f; x += 0.01f) EXPECT_GE(t.evaluate(x), 1.0f);
}

TEST(AnimationClip, EventsStayOrderedAndPropertiesAreClassified) {
    AnimationClip clip;
    clip.add_event({1.0f, "b", {}, 0});
    clip.add_event({0.5f, "a", {}, 0});
    // Shares its time with "b" and must stay behind it: equal times keep the order of adding.
    clip.add_event({1.0f, "c", {}, 0});
    ASSERT_EQ(clip.events.size(), 3u);
    EXPECT_EQ(clip.events[0].name, "a");
    EXPECT_EQ(clip.events[1].name, "b");
    EXPECT_EQ(clip.events[2].name, "c");
    EXPECT_FLOAT_EQ(clip.content_end(), 1.0f);

    EXPECT_EQ(classify_property("position.z").kind, BuiltinProperty::Position);
    EXPECT_EQ(classify_property("position.z").component, 2);
    EXPECT_EQ(classify_property("quaternion.w").component, 3);
    // Rotation is in Euler angles and has no w, so the name is malformed, while
    // "anchored_position.x" is simply no built-in.
    EXPECT_EQ(classify_property("rotation.w").kind, BuiltinProperty::None);
    EXPECT_EQ(classify_property("active").kind, BuiltinProperty::Active);
    EXPECT_EQ(classify_property("anchored_position.x").kind, BuiltinProperty::None);
    EXPECT_TRUE(is_malformed_builtin("rotation.w"));
    EXPECT_TRUE(is_malformed_builtin("scale."));
    EXPECT_FALSE(is_malformed_builtin("anchored_position.x"));
    EXPECT_FALSE(is_malformed_builtin("tally_points_t"));
}
