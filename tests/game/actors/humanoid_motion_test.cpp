/*
 * Moves humanoids through a small scene and checks where they end up, how they steer and which
 * animation clips run. The tests place characters through the ActorScene fixture, write their
 * input fields or call an action directly, advance the simulation with steps or harness->seconds,
 * then read the resulting state. Order matters: input and input_enabled are set before stepping,
 * and the looped cases call fresh() before they build walls or spawn. Distances are worked out per
 * step, so most expected values are a step count times a speed.
 */
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/time.h"
#include "support/actor_test_scene.h"

namespace {

using HumanoidMotion = ActorScene;

struct SlideCase {
    const char* name;
    glm::vec3 input;
    bool ram;
    int blocked_axis;     // 0 = x, 2 = z; a wall line at 6 blocks the positive direction
    float free_distance;  // along the other axis after 10 steps
};

// A blocked axis stops at the cell edge while the free axis keeps moving, also while ramming.
TEST_F(HumanoidMotion, SlidesAlongAWallWhenOneAxisIsBlocked) {
    // Walking covers 0.1 per step on each axis, even diagonally, so 10 steps give 1.0 on the free
    // axis. The ram case walks one step and rams for nine at double speed: 0.1 + 9 * 0.2 = 1.9.
    const SlideCase cases[] = {
        {"x blocked", {1, 0, 1}, false, 0, 1.0f},
        {"z blocked", {1, 0, 1}, false, 2, 1.0f},
        {"z blocked, negative x", {-1, 0, 1}, false, 2, -1.0f},
        {"ram into a shelf", {1, 0, 1}, true, 0, 0.1f + 9 * 0.2f},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Fills a whole row of cells, so sliding along the free axis can't run past the wall's
        // end.
        for (int i = 0; i < mapControl::map_w; i++) c.blocked_axis == 0 ? wall(6, i) : wall(i, 6);
        humanoid* h = spawn({5, 0, 5});
        h->input_enabled = true;
        h->h_input = c.input.x;
        h->v_input = c.input.z;
        if (c.ram) {
            // One step of walking sets the direction before the input is zeroed. The nine steps
            // after it must then run on the direction the ram holds, not on live input.
            steps(1);
            h->h_input = h->v_input = 0;
            h->do_cart_ram();
            steps(9);
        } else {
            steps(10);
        }
        // Turns the blocked index into the other horizontal one, 0 into 2 and 2 into 0, for
        // indexing the position vector.
        const int free_axis = 2 - c.blocked_axis;
        EXPECT_NEAR(pos(h)[free_axis] - 5.0f, c.free_distance, 1e-4f);
        // The wall cell centred on 6 begins at 5.5. The character must have left 5 and come close
        // to that edge, yet not be past it beyond rounding.
        EXPECT_GT(pos(h)[c.blocked_axis], 5.25f);
        EXPECT_LE(pos(h)[c.blocked_axis], 5.5f + 1e-4f);
        EXPECT_EQ(pos(h).y, 0.0f);
    }
}

TEST_F(HumanoidMotion, ABumpPushesBothAway) {
    humanoid* a = spawn({5, 0, 5});
    humanoid* b = spawn({5.6f, 0, 5});
    steps(60);
    // Each is pushed 0.1 and drifts about four times that; neither loses steering for long.
    EXPECT_NEAR(pos(a).x, 5.0f - 0.4f, 0.02f);
    // The 0.6 gap at the start grows to about 1.4, from 4.6 to 6.0.
    EXPECT_NEAR(pos(b).x, 5.6f + 0.4f, 0.02f);
    // The two stand on one line along x, so a push between them has no z part.
    EXPECT_NEAR(pos(a).z, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(a->control, 1.0f);
    EXPECT_FLOAT_EQ(b->control, 1.0f);
}

TEST_F(HumanoidMotion, KnockBackTotalsAboutFourTimesThePush) {
    for (float p : {0.1f, 0.5f, 0.8f}) {
        SCOPED_TRACE(p);
        fresh();
        humanoid* h = spawn({10, 0, 10});
        hw::GameObject* source = scene().create("source");
        // The source stands one unit behind on z, so the whole push points along +z and x must
        // stay put.
        source->set_position({10, 0, 9});
        h->do_bounce(*source, p, -2);
        EXPECT_TRUE(h->currently_bounced);
        steps(100);
        // The tolerance is one percent of the expected distance: a push of 0.5 should travel 2.0,
        // give or take 0.02.
        EXPECT_NEAR(pos(h).z - 10.0f, 4 * p, 4 * p * 0.01f);
        EXPECT_NEAR(pos(h).x, 10.0f, 1e-5f);
    }
}

TEST_F(HumanoidMotion, CoincidentPositionsGiveNoKnockBack) {
    humanoid* h = spawn({10, 0, 10});
    // Using the character as its own source makes the direction between them zero. Normalising
    // that would give NaN, which the exact comparison with zero would catch. The loss of control
    // still applies, as it doesn't depend on a direction.
    h->do_bounce(h->game_object(), 0.5f, -4);
    EXPECT_EQ(h->punch_pushback, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(h->control, -4.0f);
}

TEST_F(HumanoidMotion, ABigBossIsNeverPushed) {
    humanoid* boss = spawn({10, 0, 10}, style::big_boss);
    humanoid* puncher = spawn({10, 0, 8.6f});
    puncher->input_enabled = true;
    puncher->do_punch(false, false);
    // Shows that the punch landed; without it, the zero push below could just as well come from a
    // miss.
    EXPECT_TRUE(boss->currently_bounced);
    EXPECT_EQ(boss->punch_pushback, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(boss->control, 1.0f);
}

TEST_F(HumanoidMotion, TurnsTowardsItsDirectionAndFacesStartDirections) {
    humanoid* h = spawn({10, 0, 10});
    h->face_dir(start_direction::left);
    // Checked before any step: face_dir takes effect at once, while turning by input below needs
    // steps.
    EXPECT_EQ(h->look_dir, glm::vec3(-1, 0, 0));
    EXPECT_NEAR(h->game_object().forward().x, -1.0f, 1e-5f);
    h->input_enabled = true;
    h->h_input = 0;
    h->v_input = 1;
    steps(20);
    EXPECT_NEAR(h->game_object().forward().z, 1.0f, 1e-3f);
    EXPECT_EQ(h->prev_input_vec, glm::vec3(0, 0, 1));
    // Letting go keeps the last direction and coasts to a stop.
    h->v_input = 0;
    steps(100);
    EXPECT_EQ(h->prev_input_vec, glm::vec3(0, 0, 1));
    EXPECT_LT(glm::length(h->movement), 1e-4f);
}

TEST_F(HumanoidMotion, WithoutInputEnabledNothingMovesByItself) {
    humanoid* h = spawn({10, 0, 10});
    h->h_input = 1;
    steps(10);
    EXPECT_EQ(pos(h), glm::vec3(10, 0, 10));
    // A ram asked for while input is disabled must be refused, not merely stand still.
    h->do_cart_ram();
    EXPECT_EQ(h->ram_amount, 0);
}

TEST_F(HumanoidMotion, TheRamLastsAsLongAsItsClip) {
    humanoid* h = spawn({3, 0, 10});
    h->input_enabled = true;
    ASSERT_NE(h->anm, nullptr);
    const float length = h->anm->clip_length("ability-ram");
    EXPECT_NEAR(length, 0.6f, 1e-6f);
    h->do_cart_ram();
    // No input was given and no step has run, so this is the direction the ram picks by itself.
    EXPECT_EQ(h->input_vec, glm::vec3(1, 0, 0));
    // Samples 0.05 s before the clip's end and then 0.05 s after it: for 0.6 s, at 0.55 and 0.65.
    harness->seconds(length - 0.05);
    EXPECT_EQ(h->ram_amount, 1);
    harness->seconds(0.1);
    EXPECT_EQ(h->ram_amount, 0);
    // At double speed in the fixed direction for the clip's length.
    EXPECT_NEAR(pos(h).x - 3.0f, 0.2f * length / hw::Time::fixed_delta_time, 0.6f);
}

TEST_F(HumanoidMotion, TheTemplateHasItsNamedPartsAndClips) {
    for (const char* path : {character_parts::body, character_parts::head, character_parts::hair,
                             character_parts::eyes, character_parts::mouth, character_parts::hand_1,
                             character_parts::hand_2, character_parts::emote, character_parts::cart,
                             character_parts::punch_detector})
        EXPECT_NE(character->find(path), nullptr) << path;
    auto* anm = character->get_component<hw::Animation>();
    ASSERT_NE(anm, nullptr);
    for (const char* clip : {"neutral", "movement", "movement_senior", "movement_child",
                             "ability-punch", "ability-ram"})
        EXPECT_GT(anm->clip_length(clip), 0.0f) << clip;
    EXPECT_NEAR(anm->clip_length("ability-punch"), 0.35f, 1e-6f);
    EXPECT_FALSE(harness->logs().contains(hw::log::Level::Warning, ""));
    // The punch point stands in front of the character.
    EXPECT_GT(character->find(character_parts::punch_detector)->local_position().z, 0.5f);
}

TEST_F(HumanoidMotion, WalkingPlaysTheMovementClipWithoutCuttingActions) {
    humanoid* h = spawn({5, 0, 5});
    humanoid* senior = spawn({15, 0, 5}, style::minion_senior);
    h->input_enabled = true;
    h->h_input = 1;
    steps(2);
    EXPECT_TRUE(h->anm->is_playing("movement"));
    // The senior gets no input, so its clip follows from its style and plays while it stands.
    EXPECT_TRUE(senior->anm->is_playing("movement_senior"));
    h->do_punch(true, false);
    // The input is still held, so walking goes on for these steps and would replace the punch if
    // it could cut actions.
    steps(3);
    EXPECT_TRUE(h->anm->is_playing("ability-punch"));
}

// Every clip moves parts the figure has and ends back in the resting pose.
TEST_F(HumanoidMotion, EveryClipPlaysOnTheFigureAndEndsAtRest) {
    humanoid* h = spawn({5, 0, 5});
    hw::GameObject& o = h->game_object();
    auto rest_of = [&](const char* path) { return o.find(path)->local_position(); };
    // Taken before the first clip plays; these are the reference for all six clips, so a clip that
    // leaves a part displaced also shows up in the ones after it.
    const glm::vec3 hand = rest_of(character_parts::hand_1), cart = rest_of(character_parts::cart),
                    human = rest_of(character_parts::human);
    for (const char* clip : {"movement", "movement_senior", "movement_child", "ability-punch",
                             "ability-ram", "neutral"}) {
        SCOPED_TRACE(clip);
        h->anm->play(clip);
        // Stops at the middle, then runs to 0.05 s past the end. A looping clip would still be
        // playing there and fail.
        harness->seconds(h->anm->clip_length(clip) / 2);
        EXPECT_TRUE(h->anm->is_playing(clip));
        harness->seconds(h->anm->clip_length(clip) / 2 + 0.05);
        EXPECT_FALSE(h->anm->is_playing());
        EXPECT_NEAR(glm::distance(rest_of(character_parts::hand_1), hand), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(rest_of(character_parts::cart), cart), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(rest_of(character_parts::human), human), 0.0f, 1e-5f);
        EXPECT_NEAR(
            glm::length(hw::to_euler_degrees(o.find(character_parts::human)->local_rotation())),
            0.0f, 1e-3f);
    }
    EXPECT_FALSE(harness->logs().contains(hw::log::Level::Warning, ""));
}

}  // namespace
