/*
 * Runs the big boss's and the minions' brains on a small grid and checks how they see past
 * scenery, grab, devour, find paths, walk and punch. Each test places actors and scenery cells
 * first, then advances the scene in steps and reads the brain's own fields, such as _isGrabbing or
 * _movePath. Placement has to come first, because a brain can already act on its first step. The
 * fixture also hands each boss it spawns to its BossControl.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/scene.h"
#include "game/boss/ai_scr_boss.h"
#include "game/boss/ai_scr_minion.h"
#include "game/boss/boss_control.h"
#include "support/actor_test_scene.h"

namespace {

// The big boss and the minions on the hand-made floor of ActorScene.
class BossBrains : public ActorScene {
protected:
    void SetUp() override {
        ActorScene::SetUp();
        boss_control = scene().create("BossControl")->add_component<BossControl>();
    }

    void cell(int x, int z, int32_t index) {
        map->store.scenery.at(x, z) = position_contents(index, 0);
    }

    humanoid* player_at(glm::vec3 p) {
        humanoid* h = spawn(p, style::player, 0.0f);
        h->input_enabled = true;
        return h;
    }

    // Range and grace are written before any step runs, so the brain starts with the caller's
    // numbers. The victim child begins inactive, which lets the devour test see it switched on.
    ai_scr_boss* boss_at(glm::vec3 p, float range = 2.0f, float grace = 0.2f) {
        humanoid* h = spawn(p, style::big_boss, 0.0f);
        h->input_enabled = true;
        h->game_object().add_child("victim")->set_active(false);
        auto* brain = h->game_object().add_component<ai_scr_boss>();
        brain->grabRange = range;
        brain->boss_grab_grace_period = grace;
        boss_control->big_boss_instance_ = &h->game_object();
        return brain;
    }

    ai_scr_minion* minion_at(glm::vec3 p, bool punches) {
        humanoid* h = spawn(p, style::minion_senior, 0.0f);
        h->input_enabled = true;
        auto* brain = h->game_object().add_component<ai_scr_minion>();
        brain->punch_nearby = punches;
        return brain;
    }

    BossControl* boss_control = nullptr;
};

TEST_F(BossBrains, TallWallSamplesBetweenTwoPoints) {
    struct Case {
        const char* what;
        glm::ivec2 cell;
        int32_t index;
        bool blocked;
    };
    // The line tested below runs along row z = 2 from x = 2.2 to x = 6.2. Cell (4, 2) lies
    // halfway, (6, 2) holds the end point and (4, 3) is one row to the side, so only a wall in the
    // first of these counts.
    const Case cases[] = {
        {"wall halfway", {4, 2}, map_object::wall, true},
        {"shelf halfway", {4, 2}, map_object::shelf_one_tone, false},
        {"cashier halfway", {4, 2}, map_object::cashier, false},
        {"wall under the end point is not sampled", {6, 2}, map_object::wall, false},
        {"wall beside the line", {4, 3}, map_object::wall, false},
    };
    auto* brain = boss_at({0, 0, 0});
    for (const Case& c : cases) {
        cell(c.cell.x, c.cell.y, c.index);
        EXPECT_EQ(brain->HasTallWallBetween({2.2f, 0, 2.2f}, {6.2f, 0, 2.2f}), c.blocked) << c.what;
        cell(c.cell.x, c.cell.y, map_object::empty);
    }
    EXPECT_FALSE(brain->HasTallWallBetween({2, 0, 2}, {2.005f, 0, 2}));
    // Samples outside the grid are skipped.
    EXPECT_FALSE(brain->HasTallWallBetween({-5, 0, 2}, {-1, 0, 2}));
}

TEST_F(BossBrains, GrabNeedsReachAndNoTallWall) {
    for (int32_t between : {map_object::wall, map_object::shelf_two_tone}) {
        fresh();
        // boss_at writes through this pointer, so it is taken anew for the scene that fresh()
        // leaves.
        boss_control = scene().create("BossControl")->add_component<BossControl>();
        // Player and boss start 8 - 6 = 2 apart, exactly the range of 2.0, with the tested cell
        // (7, 5) between them. The shelf round expects a grab, so standing at the full range does
        // not prevent it.
        player_at({8, 0, 5});
        auto* brain = boss_at({6, 0, 5}, 2.0f);
        cell(7, 5, between);
        steps(1);
        EXPECT_EQ(brain->_isGrabbing, between != map_object::wall) << between;
        EXPECT_EQ(brain->HasLineOfSightToPlayer(), between != map_object::wall);
    }
}

TEST_F(BossBrains, RammingDuringTheGraceEscapes) {
    humanoid* player = player_at({7, 0, 5});
    auto* brain = boss_at({6, 0, 5}, 2.0f, 0.2f);
    steps(1);
    ASSERT_TRUE(brain->_isGrabbing);
    EXPECT_TRUE(brain->_isMovementStopped);
    // The ram carries the player off along +x, out of reach.
    player->movement_speed = 0.1f;
    player->do_cart_ram();
    ASSERT_TRUE(player->is_ramming());
    // The ram is checked partway too, since one that had already ended would prove nothing about
    // the escape. After 1 + 5 + 10 = 16 steps the grace of 0.2 s is over: the devour test below
    // needs just 15.
    steps(5);
    ASSERT_TRUE(player->is_ramming());
    steps(10);
    EXPECT_FALSE(player->devoured);
    EXPECT_TRUE(player->game_object().active_self());
    EXPECT_FALSE(brain->_isGrabbing);
    EXPECT_FALSE(brain->_isMovementStopped);
}

TEST_F(BossBrains, StepsOutOfReachDuringTheGraceEscapes) {
    humanoid* player = player_at({7, 0, 5});
    auto* brain = boss_at({6, 0, 5}, 2.0f, 0.2f);
    steps(1);
    ASSERT_TRUE(brain->_isGrabbing);
    player->game_object().set_position({12, 0, 5});
    steps(15);
    EXPECT_FALSE(player->devoured);
    EXPECT_FALSE(brain->_isGrabbing);
}

TEST_F(BossBrains, DevourEndsTheAttemptStopsTheClockAndTheCameraFollowsTheBoss) {
    hw::GameObject* rig = scene().create("camera rig");
    gc->main_camera_parent = rig;
    gc->cam_offset = {0, 10, -3};
    humanoid* player = player_at({7, 0, 5});
    gc->CountDownTilTimeOpen(0);
    harness->frames(2);
    // Without a running level and a ticking clock here, the later checks for a finished level and
    // a stopped clock would mean nothing.
    ASSERT_EQ(gc->curr_level_status, level_status::RUNNING);
    ASSERT_TRUE(gc->countdown);
    gc->cam_disabled = false;
    auto* brain = boss_at({6, 0, 5}, 2.0f, 0.2f);
    player->input_enabled = false;  // stands still, no ram
    steps(15);
    EXPECT_TRUE(player->devoured);
    EXPECT_FALSE(player->game_object().active_self());
    EXPECT_EQ(gc->curr_level_status, level_status::finished);
    EXPECT_FALSE(gc->countdown) << "the store clock stops";
    EXPECT_TRUE(gc->PlayerDevoured());
    EXPECT_TRUE(brain->game_object().find("victim")->active_self());
    EXPECT_TRUE(brain->_isGrabbing && brain->_isMovementStopped);
    // The camera heads for the boss, not for where the player was.
    brain->game_object().set_position({20, 0, 20});
    // The many steps give the camera time to settle. Its target is the boss plus cam_offset: (20,
    // 0, 20) + (0, 10, -3) = (20, 10, 17).
    steps(400);
    EXPECT_NEAR(glm::distance(rig->position(), glm::vec3(20, 10, 17)), 0.0f, 0.05f);
}

TEST_F(BossBrains, PathSearchCases) {
    player_at({10.4f, 0, 2.4f});
    auto* brain = boss_at({2, 0, 2}, 0.5f);
    // A goal inside a shelf is reached from a neighbouring cell.
    cell(10, 2, map_object::shelf_one_tone);
    brain->GeneratePathTo({10.4f, 0, 2.4f});
    ASSERT_FALSE(brain->_movePath.empty());
    EXPECT_EQ(brain->_movePath.front(), glm::vec3(2, 0, 2)) << "the path starts on the boss's cell";
    // The goal at x = 10.4, z = 2.4 falls in cell (10, 2), now a shelf, so the path stops one cell
    // short, on the boss's side.
    EXPECT_EQ(brain->_movePath.back(), glm::vec3(9, 0, 2));

    // Standing on a shelf, the boss starts from the first walkable cell in search order.
    cell(2, 2, map_object::shelf_one_tone);
    EXPECT_EQ(ai_scr_boss::EnsureStartTileIsWalkable(2, 2, 30, 1), glm::ivec2(3, 2));
    brain->GeneratePathTo({10.4f, 0, 2.4f});
    EXPECT_EQ(brain->_movePath.front(), glm::vec3(3, 0, 2));

    // An unreachable goal leaves the old path.
    const std::vector<glm::vec3> old = brain->_movePath;
    // Only the rim of the 5 by 5 block becomes wall, 16 cells. The goal and its neighbours stay
    // free, but no route leads in.
    for (int x = 18; x <= 22; x++)
        for (int z = 18; z <= 22; z++)
            if (x == 18 || x == 22 || z == 18 || z == 22) cell(x, z, map_object::wall);
    brain->GeneratePathTo({20, 0, 20});
    EXPECT_EQ(brain->_movePath, old);
}

TEST_F(BossBrains, RecomputesThePathEveryHalfSecond) {
    humanoid* player = player_at({20, 0, 20});
    auto* brain = boss_at({2, 0, 2}, 1.0f);
    steps(1);
    ASSERT_FALSE(brain->_movePath.empty());
    player->game_object().set_position({20, 0, 5});
    // With the first step this makes 24, and the goal is still the old one; two more bring the new
    // goal. The half second therefore ends around step 25, at 0.02 s a step.
    steps(23);
    EXPECT_EQ(brain->_goal, glm::vec3(20, 0, 20));
    steps(2);
    EXPECT_EQ(brain->_goal, glm::vec3(20, 0, 5));
}

TEST_F(BossBrains, MinionBoxedInStandsAndRetries) {
    auto* brain = minion_at({5, 0, 5}, false);
    for (glm::ivec2 c : {glm::ivec2{4, 5}, glm::ivec2{6, 5}, glm::ivec2{5, 4}, glm::ivec2{5, 6}})
        cell(c.x, c.y, map_object::shelf_one_tone);
    steps(3);
    EXPECT_EQ(brain->_distanceToTravel, 0.0f);
    EXPECT_EQ(brain->_currentDirection, glm::vec3(0));
    // Freed, it walks off on the next step.
    cell(6, 5, map_object::empty);
    steps(20);
    EXPECT_GT(brain->_distanceToTravel, 0.0f);
    EXPECT_EQ(brain->_currentDirection, glm::vec3(1, 0, 0));
}

TEST_F(BossBrains, MinionRunsNeedEveryCellFree) {
    cell(8, 5, map_object::shelf_two_tone);
    // Lengths count cells after the start: from x = 5, length 3 covers 6, 7 and 8 and meets the
    // shelf, while length 2 stops at 7. From x = 28, length 2 needs cell 30, outside a grid that
    // ends at 29.
    EXPECT_FALSE(ai_scr_minion::IsLineClear(5, 5, {1, 0}, 4));
    EXPECT_FALSE(ai_scr_minion::IsLineClear(5, 5, {1, 0}, 3));
    EXPECT_TRUE(ai_scr_minion::IsLineClear(5, 5, {1, 0}, 2));
    EXPECT_TRUE(ai_scr_minion::IsLineClear(8, 5, {1, 0}, 2)) << "the start cell is not tested";
    EXPECT_FALSE(ai_scr_minion::IsLineClear(28, 5, {1, 0}, 2)) << "the grid's edge";
    EXPECT_TRUE(ai_scr_minion::IsLineClear(5, 5, {0, 1}, 4));
}

TEST_F(BossBrains, PushedMinionEndsItsRunByDistanceFromItsStart) {
    auto* brain = minion_at({10, 0, 10}, false);
    steps(1);
    // Start and length are set by hand, so the outcome does not hang on the run the minion picked
    // itself. The push of 2.5 along z exceeds the length of 2 and ends the run.
    brain->_startPosition = {10, 0, 10};
    brain->_distanceToTravel = 2;
    brain->game_object().set_position({10, 0, 12.5f});
    steps(1);
    EXPECT_EQ(brain->_startPosition, glm::vec3(10, 0, 12.5f))
        << "a new run from where it was pushed";
}

TEST_F(BossBrains, MinionPunchesOnlyWithinReach) {
    struct Case {
        bool punches;
        float distance;
        bool expect;
    };
    // The limit lies between 2.4, which is punched, and 2.5, which is not. The last case is well
    // within reach but has punch_nearby off.
    for (const Case c :
         {Case{true, 2.4f, true}, Case{true, 2.5f, false}, Case{false, 1.0f, false}}) {
        fresh();
        gc->curr_level_status = level_status::RUNNING;
        spawn({10 + c.distance, 0, 10}, style::hoarder);
        auto* brain = minion_at({10, 0, 10}, c.punches);
        // Neither moves, so the distance holds.
        brain->game_object().get_component<humanoid>()->movement_speed = 0;
        steps(1);
        EXPECT_EQ(brain->punches_thrown > 0, c.expect) << c.distance << " " << c.punches;
    }
}

TEST_F(BossBrains, MinionsNeverPunchBosses) {
    gc->curr_level_status = level_status::RUNNING;
    spawn({11, 0, 10}, style::minion_child);
    spawn({10, 0, 11}, style::big_boss);
    // Both neighbours are 1 away, punching is on and the level runs, so it is their styles that
    // must hold the minion back.
    auto* brain = minion_at({10, 0, 10}, true);
    steps(30);
    EXPECT_EQ(brain->punches_thrown, 0);
}

}  // namespace
