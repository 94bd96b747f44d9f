/*
 * Checks what punches, rams and thrown rolls do to both sides of a fight. A hit takes the victim's
 * control from 1 to below 0 and pushes it away from the attacker; control then climbs by 0.1 a
 * step, and steering stays lost until it is above 0. Other tests call hurt() directly to see which
 * packs fall out, or listen to the rumble handler to see what the player feels. Spawn order
 * matters, because it decides whether the victim's own step runs after the hit within the same
 * step.
 */
#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "game/actors/ai_scr.h"
#include "game/actors/red_flasher.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/vibration_manager.h"
#include "support/actor_test_scene.h"

namespace {

enum class attack { punch, ram, thrown_roll };

class HumanoidFight : public ActorScene {
protected:
    // Lands one attack of the given kind on the victim and returns once it has landed.
    void land_attack(attack how, humanoid* attacker, humanoid* victim) {
        // do_punch() does nothing while input is disabled, so this has to come before the attack.
        attacker->input_enabled = true;
        switch (how) {
            case attack::punch:
                attacker->do_punch(true, false);
                break;
            case attack::ram:
                attacker->do_cart_ram();
                break;
            case attack::thrown_roll:
                // A throw from an empty cart makes no roll, so the attacker needs a pack first.
                give_pack(attacker);
                attacker->do_throw_tp();
                break;
        }
        // A punch lands inside do_punch(), so the loop ends at once for it; the ram and the roll
        // need steps to arrive. Stopping on the first step with control at or below 0 lets the
        // caller read the value before recovery starts. The limit of 40 ends the wait if the
        // attack misses.
        for (int i = 0; i < 40 && victim->control > 0; i++) steps(1);
    }
};

struct SteeringCase {
    attack how;
    float control_after_hit;
    int steering_back_on_step;
};

// The victim steers again on the step after control has climbed back above 0 at 0.1 a step.
TEST_F(HumanoidFight, SteeringIsLostAfterAHitForItsCount) {
    // The step counts follow from the control values: from -4 at 0.1 a step, 40 steps reach 0 and
    // the 41st is the first above it. In the same way -2 gives 21 and -8 gives 81.
    const SteeringCase cases[] = {
        {attack::punch, -4, 41},
        {attack::ram, -2, 21},
        {attack::thrown_roll, -8, 81},
    };
    for (const SteeringCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        fresh();
        // The victim is created first, so its step never runs between the hit and the count.
        const glm::vec3 at =
            c.how == attack::ram ? glm::vec3(10.8f, 0, 10) : glm::vec3(12.5f, 0, 10);
        humanoid* victim = spawn(at);
        humanoid* attacker = spawn({10, 0, 10}, style::hoarder, c.how == attack::ram ? 0.0f : 0.1f);
        attacker->face_dir(start_direction::right);
        // Moves the puncher from 2.5 to 1.4 units from the victim, since a punch has to land from
        // where it stands.
        if (c.how == attack::punch) attacker->game_object().set_position({11.1f, 0, 10});
        land_attack(c.how, attacker, victim);
        // Stops here if the hit left another value, because the step count below is only
        // meaningful from this starting point.
        ASSERT_FLOAT_EQ(victim->control, c.control_after_hit);
        victim->input_enabled = true;
        // The attack comes along x, so movement along z can only come from this held input and
        // marks the step on which steering returns.
        victim->v_input = 1;
        int step = 0;
        // The limit of 200 is well above the longest case, 81, so a victim that never recovers
        // fails the test and does not hang it.
        while (step < 200 && victim->movement.z <= 0) {
            steps(1);
            step++;
        }
        EXPECT_EQ(step, c.steering_back_on_step);
    }
}

TEST_F(HumanoidFight, OnePunchHitsSeveralButNeverARammerOrAChild) {
    humanoid* puncher = spawn({10, 0, 10});
    humanoid* left = spawn({9.5f, 0, 11.5f});
    humanoid* right = spawn({10.5f, 0, 11.5f});
    humanoid* rammer = spawn({10, 0, 12}, style::hoarder, 0.0f);
    // The child is nearer than the two shoppers who are hit, so distance is not what spares it.
    humanoid* child = spawn({10, 0, 11}, style::minion_child);
    humanoid* far = spawn({10, 0, 13.5f});
    for (humanoid* h : {left, right}) h->game_object().add_component<ai_scr>()->canFlyOff = true;
    rammer->input_enabled = true;
    // The ram has to be under way before the punch, or the rammer would be an ordinary target.
    rammer->do_cart_ram();
    puncher->input_enabled = true;
    puncher->do_punch(true, false);

    for (humanoid* hit : {left, right}) {
        EXPECT_FLOAT_EQ(hit->control, -4.0f);
        EXPECT_GT(hit->punch_pushback.z, 0.0f);
        // The length of the push is fixed at 0.5 whatever the angle; only its direction depends on
        // where the victim stands.
        EXPECT_NEAR(glm::length(hit->punch_pushback), 0.5f, 1e-5f);
        EXPECT_TRUE(hit->game_object().get_component<RedFlasher>()->isHoldingRed);
        EXPECT_EQ(hit->game_object().get_component<ai_scr>()->_punchTimestamps.size(), 1u);
    }
    EXPECT_LT(left->punch_pushback.x, 0.0f);
    EXPECT_GT(right->punch_pushback.x, 0.0f);
    // The puncher is in this list too: its own punch must not hit it.
    for (humanoid* missed : {rammer, child, far, puncher}) {
        EXPECT_FLOAT_EQ(missed->control, 1.0f);
        EXPECT_FALSE(missed->game_object().get_component<RedFlasher>()->isHoldingRed);
    }
    EXPECT_TRUE(puncher->anm->is_playing("ability-punch"));
}

TEST_F(HumanoidFight, NoPunchWhileRammingOrWithoutInput) {
    humanoid* puncher = spawn({10, 0, 10});
    // At 1.3 units the target is close enough to be hit, so the two refused punches are not simply
    // misses.
    humanoid* target = spawn({10, 0, 11.3f});
    puncher->do_punch(true, false);
    EXPECT_FLOAT_EQ(target->control, 1.0f);
    puncher->input_enabled = true;
    puncher->do_cart_ram();
    puncher->do_punch(true, false);
    EXPECT_FLOAT_EQ(target->control, 1.0f);
}

// drop_all empties the cart even at chance 0, while the boss and the senior keep their packs even
// at chance 1 with drop_all set.
struct HurtCase {
    const char* name;
    humanoid::mob_style_T mob;
    float chance;
    bool drop_all;
    int packs;
    int packs_left;
    size_t dropped;
};

TEST_F(HumanoidFight, HurtDropsPacksFromTheTop) {
    const HurtCase cases[] = {
        {"certain drop", style::hoarder, 1.0f, false, 2, 1, 1},
        {"never drops", style::hoarder, 0.0f, false, 2, 2, 0},
        {"drop all", style::player, 0.0f, true, 3, 0, 3},
        {"boss keeps everything", style::big_boss, 1.0f, true, 2, 2, 0},
        {"senior keeps everything", style::minion_senior, 1.0f, true, 1, 1, 0},
        {"empty cart", style::hoarder, 1.0f, false, 0, 0, 0},
    };
    for (const HurtCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        humanoid* h = spawn({10, 0, 10}, c.mob);
        auto* brain = h->game_object().add_component<ai_scr>();
        brain->canFlyOff = true;
        for (int i = 0; i < c.packs; i++) give_pack(h, i == 0);
        // An arbitrary nonzero count, so the check below can tell a reset from a count left alone.
        h->tps_thrown = 7;
        hw::GameObject* before[3] = {h->item(0), h->item(1), h->item(2)};
        hw::GameObject* puncher = scene().create("puncher");
        // The puncher stands on the low x side, so packs knocked out must fly towards higher x.
        puncher->set_position({9, 0, 10});
        h->hurt(c.chance, *puncher, c.drop_all);
        // The packs that stay are the bottom ones, untouched, with their golden flags.
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(h->item(k), k < c.packs_left ? before[k] : nullptr) << "slot " << k;
            EXPECT_EQ(h->gold(k), k == 0 && c.packs_left > 0) << "slot " << k;
        }
        EXPECT_TRUE(h->game_object().get_component<RedFlasher>()->isHoldingRed);
        EXPECT_EQ(h->filled_slots(), c.packs_left);
        EXPECT_EQ(map->toilet_papers_remaining.size(), c.dropped);
        // Each pack knocked out also scatters five loose rolls: dropping all three gives 15.
        EXPECT_EQ(live_count<thrown_tp>(), 5 * c.dropped);
        // The count is also reset when a shopper with an empty cart is hit at chance 1, although
        // nothing drops. It stays 7 for the shopper hit at chance 0 and for the boss and the
        // senior.
        const bool changed = c.dropped > 0 || (c.chance > 0 && c.mob == style::hoarder);
        EXPECT_EQ(h->tps_thrown, changed ? 0 : 7);
        // Every hit on a shopper counts towards its fly-off.
        EXPECT_EQ(brain->_punchTimestamps.size(), c.mob == style::hoarder ? 1u : 0u);
        for (hw::GameObject* p : map->toilet_papers_remaining) {
            EXPECT_GT(p->get_component<dropped_tp>()->velocity.x, 0.0f);
            EXPECT_NEAR(glm::length(p->get_component<dropped_tp>()->velocity), 0.25f, 1e-5f);
        }
        // Packs come out from the top: the bottom slot's golden pack only when it is the last.
        for (size_t i = 0; i < map->toilet_papers_remaining.size(); i++) {
            // Worked for three packs: drops 0, 1 and 2 come from slots 2, 1 and 0, so only the
            // last one is golden.
            const bool bottom = c.packs - static_cast<int>(i) - 1 == 0;
            EXPECT_EQ(map->toilet_papers_remaining[i]->get_component<TpAttributes>()->is_gold,
                      bottom)
                << "dropped pack " << i;
        }
    }
}

TEST_F(HumanoidFight, ARamHitThrowsTheOtherAwayAndMayKnockOutAPack) {
    humanoid* rammer = spawn({10, 0, 10}, style::player, 0.0f);
    humanoid* victim = spawn({10.7f, 0, 10});
    rammer->input_enabled = true;
    rammer->do_cart_ram();
    steps(1);
    // Here the rammer is spawned first, so the victim's own step follows the hit and already gives
    // back 0.1: the value read is -1.9, not -2.
    EXPECT_FLOAT_EQ(victim->control, -2.0f + 0.1f);
    EXPECT_NEAR(glm::length(victim->punch_pushback), 0.8f * 0.8f, 1e-5f);
    EXPECT_GT(victim->punch_pushback.x, 0.0f);
    // The rammer itself is not pushed back.
    EXPECT_EQ(rammer->punch_pushback, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(rammer->control, 1.0f);
}

}  // namespace

namespace {

// The player feels its own hits and its banking; nobody else's.
TEST_F(HumanoidFight, ThePlayerFeelsItsHitsAndItsBanking) {
    struct Case {
        const char* what;
        humanoid::mob_style_T puncher;
        bool target_in_reach;
        std::vector<float> rumbles;  // low motor of each pulse
    };
    // The strengths are read from VibrationManager, so changing them there does not break this
    // test.
    const float medium = VibrationManager::RumbleFor(HapticType::Medium).low;
    const float soft = VibrationManager::RumbleFor(HapticType::Soft).low;
    // A hit gives the medium pulse and banking the soft one. A miss therefore leaves only the soft
    // pulse, and a shopper gives neither.
    const Case cases[] = {
        {"player hits", style::player, true, {medium, soft}},
        {"player misses", style::player, false, {soft}},
        {"shopper hits", style::hoarder, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        LaunchOptions::Reset();
        std::vector<float> rumbles;
        hw::Input::instance().set_rumble_handler([&](float low, float, int) {
            rumbles.push_back(low);
            return true;
        });
        hw::PlayerPrefs::Instance().SetInt("vibrations", 1);
        hw::ScriptedInput script;
        script.connect_gamepad();
        hw::Input::instance().begin_frame();

        humanoid* puncher = spawn({10, 0, 10}, c.puncher);
        spawn({10, 0, c.target_in_reach ? 11.3f : 14.0f});
        // An empty cart banks nothing, so without this pack the soft pulse would never come.
        give_pack(puncher);
        puncher->input_enabled = true;
        puncher->do_punch(true, true);
        puncher->dump_on_cashier();
        // Comparing the whole list checks the order and the number of pulses as well as their
        // strength.
        EXPECT_EQ(rumbles, c.rumbles);
    }
    LaunchOptions::Reset();
}

}  // namespace
