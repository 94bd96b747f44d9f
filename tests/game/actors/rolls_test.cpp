/*
 * Follows toilet paper through the air: rolls thrown by a character, packs knocked out of a cart
 * and the decorative rolls that go with them. The tests start a flight by an action or by
 * instantiating a prefab, step the scene, and read velocity, position and clocks from the
 * thrown_tp or dropped_tp component. Hitting and decorative rolls share one component type and are
 * told apart by just_visual. Effects on characters are read from control, punch_pushback, the red
 * flash and the filled cart slots.
 */
#include "engine/core/engine.h"
#include "game/actors/red_flasher.h"
#include "support/actor_test_scene.h"

namespace {

using Rolls = ActorScene;

// Returns the last roll that can hit, or null if there is none, so it fits tests with one such
// roll in the air. Decorative rolls are left out.
thrown_tp* only_live_hitting_roll(hw::Scene& s) {
    thrown_tp* found = nullptr;
    for (thrown_tp* t : s.find_components<thrown_tp>())
        if (!t->just_visual) found = t;
    return found;
}

TEST_F(Rolls, AThrownRollNeverHitsItsThrower) {
    for (int i = 0; i < mapControl::map_w; i++) wall(9, i);
    humanoid* thrower = spawn({6, 0, 10}, style::player);
    give_pack(thrower);
    thrower->input_enabled = true;
    thrower->do_throw_tp();
    thrown_tp* roll = only_live_hitting_roll(scene());
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->velocity, glm::vec3(0.28f, 0, 0));
    // It flies to the wall, comes back slowly over the thrower and vanishes (a destroyed roll
    // is gone after its frame, so it is looked up afresh every step).
    bool passed_back = false;
    int steps_alive = 0;
    // The limit of 100 steps ends the loop if the roll never vanishes; the check on steps_alive
    // below then fails instead of the test hanging.
    while (steps_alive < 100 && (roll = only_live_hitting_roll(scene()))) {
        // The thrower stands at x = 6, so a smaller x means the returning roll has gone right over
        // it.
        if (roll->game_object().position().x < 6.0f) passed_back = true;
        // The drawn roll turns at the wall's face, never reaching into it.
        EXPECT_LE(roll->game_object().find("model")->position().x + thrown_tp::kDrawnHalf,
                  8.5f + 1e-4f);
        steps(1);
        steps_alive++;
    }
    EXPECT_TRUE(passed_back);
    EXPECT_LT(steps_alive, 100);
    // Full control, no red flash and the slot still filled: three separate signs that the roll did
    // not hit its thrower.
    EXPECT_FLOAT_EQ(thrower->control, 1.0f);
    EXPECT_FALSE(thrower->game_object().get_component<RedFlasher>()->isHoldingRed);
    EXPECT_EQ(thrower->filled_slots(), 1);
}

TEST_F(Rolls, AThrownRollEmptiesARammingCartWithoutPushingIt) {
    humanoid* thrower = spawn({6, 0, 10});
    humanoid* rammer = spawn({9, 0, 10}, style::hoarder, 0.0f);
    give_pack(thrower);
    // The second of the three packs is golden, so the count at the end can show that the flag
    // survives being knocked out.
    for (int i = 0; i < 3; i++) give_pack(rammer, i == 1);
    rammer->input_enabled = true;
    rammer->do_cart_ram();
    thrower->input_enabled = true;
    thrower->do_throw_tp();
    thrown_tp* roll = only_live_hitting_roll(scene());
    ASSERT_NE(roll, nullptr);
    // Stops on the step that empties the cart, so the state below is read right at the hit.
    for (int i = 0; i < 20 && rammer->filled_slots() > 0; i++) steps(1);
    // The ram has to be still running, otherwise the missing push would say nothing about ramming.
    ASSERT_TRUE(rammer->is_ramming());
    EXPECT_EQ(rammer->filled_slots(), 0);
    EXPECT_EQ(rammer->punch_pushback, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(rammer->control, 1.0f);
    // Three packs, each flying on away from the roll, and five decorative rolls for each.
    ASSERT_EQ(map->toilet_papers_remaining.size(), 3u);
    for (hw::GameObject* p : map->toilet_papers_remaining)
        EXPECT_GT(p->get_component<dropped_tp>()->velocity.x, 0.2f);
    size_t decorative = 0;
    for (thrown_tp* t : scene().find_components<thrown_tp>()) decorative += t->just_visual ? 1 : 0;
    EXPECT_EQ(decorative, 15u);
    int golden = 0;
    for (hw::GameObject* p : map->toilet_papers_remaining)
        golden += p->get_component<TpAttributes>()->is_gold;
    EXPECT_EQ(golden, 1);
    // The roll bounced back at a quarter of its speed.
    EXPECT_NEAR(roll->velocity.x, -0.07f, 1e-6f);
    EXPECT_EQ(roll->death_clock > 0, true);
}

TEST_F(Rolls, AThrownRollPassesOverChildrenAndHitsTheNextInLine) {
    humanoid* thrower = spawn({5, 0, 10});
    humanoid* child = spawn({8, 0, 10}, style::minion_child);
    humanoid* shopper = spawn({11, 0, 10});
    give_pack(thrower);
    thrower->input_enabled = true;
    thrower->do_throw_tp();
    // Ends on the step the shopper is hit, before control has time to recover from -8. The child
    // stands between the two, so the roll must already have crossed it.
    for (int i = 0; i < 40 && shopper->control > 0; i++) steps(1);
    EXPECT_FLOAT_EQ(child->control, 1.0f);
    EXPECT_FALSE(child->game_object().get_component<RedFlasher>()->isHoldingRed);
    EXPECT_FLOAT_EQ(shopper->control, -8.0f);
}

TEST_F(Rolls, DecorativeRollsHitNobodyAndVanish) {
    humanoid* h = spawn({10, 0, 10});
    humanoid* other = spawn({10.5f, 0, 12});
    hw::GameObject* source = scene().create("source");
    source->set_position({9, 0, 10});
    h->CreateTPDrop(*source, false);
    ASSERT_EQ(live_count<thrown_tp>(), 5u);
    for (thrown_tp* t : scene().find_components<thrown_tp>()) {
        EXPECT_TRUE(t->just_visual);
        // The clock matches the 50 steps run below, after which none may be left.
        EXPECT_EQ(t->death_clock, 50);
        EXPECT_LE(glm::length(t->velocity), 0.07f + 1e-6f);
        EXPECT_GE(t->h_velocity, 0.15f);
        EXPECT_LE(t->h_velocity, 0.2f);
    }
    steps(50);
    EXPECT_EQ(live_count<thrown_tp>(), 0u);
    EXPECT_FLOAT_EQ(other->control, 1.0f);
}

TEST_F(Rolls, ABounceReversesAndQuartersTheFlight) {
    hw::GameObject* o =
        scene().instantiate(*gc->throw_tp_prefab, {10, 0, 10}, glm::quat(1, 0, 0, 0));
    auto* t = o->get_component<thrown_tp>();
    t->velocity = {0.2f, 0, -0.12f};
    t->bounce();
    // Both parts are multiplied by -0.25: 0.2 becomes -0.05 and -0.12 becomes 0.03.
    EXPECT_NEAR(t->velocity.x, -0.05f, 1e-7f);
    EXPECT_NEAR(t->velocity.z, 0.03f, 1e-7f);
    // A roll at rest must stay at exactly zero, without a NaN from its missing direction.
    t->velocity = glm::vec3(0.0f);
    t->bounce();
    EXPECT_EQ(t->velocity, glm::vec3(0.0f));
    EXPECT_EQ(t->death_clock, 50);
}

// Where nothing is drawn, the pack slides the same way; only its drawing is not moved.
TEST_F(Rolls, AKnockedOutPackSlidesAlongAWallAndStops) {
    for (int i = 0; i < mapControl::map_w; i++) wall(11, i);
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        hw::engine().set_frames_drawn(drawn);
        hw::GameObject* o =
            scene().instantiate(*gc->tp_drop_prefab, {10, 0, 10}, glm::quat(1, 0, 0, 0));
        // The model's offset before any step, for comparison in the pass where nothing is drawn.
        const glm::vec3 drawn_at = o->find("Model")->local_position();
        auto* drop = o->get_component<dropped_tp>();
        drop->velocity = {0.2f, 0, 0.15f};
        drop->h_velocity = 0.2f;
        bool rose = false;
        for (int i = 0; i < 20; i++) {
            steps(1);
            // Remembers a height above 0.5 on any of the 20 steps, as the pack may be coming down
            // again by the last one.
            rose = rose || o->position().y > 0.5f;
        }
        EXPECT_TRUE(rose);
        steps(180);
        const glm::vec3 rest = o->position();
        EXPECT_TRUE(drop->hit_ground);
        EXPECT_EQ(rest.y, 0.0f);
        // Stopped short of the wall cell; slid the full free distance along it (0.15 / 0.05).
        EXPECT_LT(rest.x, 10.5f);
        // By the same rule as for z, x would slide 0.2 / 0.05 = 4 without the wall. Resting
        // between 10.3 and 10.5 shows that the wall stopped it, and not too early.
        EXPECT_GT(rest.x, 10.3f);
        EXPECT_NEAR(rest.z - 10.0f, 3.0f, 0.01f);
        // Drawn against the wall's face, not half in it.
        if (drawn) {
            EXPECT_NEAR(o->find("Model")->position().x, 10.5f - dropped_tp::kDrawnHalf, 1e-4f);
            EXPECT_NEAR(o->find("Model")->position().z, rest.z, 1e-4f);
        } else {
            EXPECT_EQ(o->find("Model")->local_position(), drawn_at);
        }
        // Another 100 steps must not move the pack, so it is truly at rest and not creeping.
        steps(100);
        EXPECT_NEAR(glm::distance(o->position(), rest), 0.0f, 1e-3f);
    }
}

TEST_F(Rolls, AKnockedOutPackLandsWithinItsArc) {
    for (float h_velocity : {0.15f, 0.23f}) {
        SCOPED_TRACE(h_velocity);
        fresh();
        hw::GameObject* o =
            scene().instantiate(*gc->tp_drop_prefab, {10, 0, 10}, glm::quat(1, 0, 0, 0));
        auto* drop = o->get_component<dropped_tp>();
        drop->h_velocity = h_velocity;
        // Zero stands for not landed, which is why steps are counted from 1. A pack still in the
        // air after 60 steps leaves it at zero and fails the lower bound.
        int landed_on = 0;
        for (int i = 1; i <= 60 && !landed_on; i++) {
            steps(1);
            if (drop->hit_ground) landed_on = i;
        }
        EXPECT_GE(landed_on, 31);
        EXPECT_LE(landed_on, 47);
    }
}

}  // namespace
