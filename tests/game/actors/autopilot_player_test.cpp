#include "game/actors/autopilot_player.h"

#include "engine/anim/animation.h"
#include "support/actor_test_scene.h"

namespace {

glm::vec3 cell(int x, int z) {
    return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

class Autopilot : public ActorScene {
protected:
    void TearDown() override {
        ActorScene::TearDown();
        GameController::ResetStatics();
    }
    // The player in a running store with the autopilot's brain.
    humanoid* player_at(glm::vec3 position) {
        gc->curr_level_status = level_status::RUNNING;
        humanoid* p = spawn(position, style::player, 0.085f);
        p->input_enabled = true;
        p->game_object().add_component<AutopilotPlayer>();
        return p;
    }
    void cashier(int x, int z) {
        map->store.scenery.at(x, z) = position_contents(map_object::cashier, 0);
        map->store.cashier_positions.push_back(cell(x, z));
    }
    bool until(const std::function<bool()>& done, double seconds) {
        return harness->run_until(done, seconds);
    }
};

// The nearest roll is the nearest by walking: one just behind a long wall waits.
TEST_F(Autopilot, TakesTheRollNearestByWalking) {
    for (int x = 0; x < 20; x++) wall(x, 7);
    hw::GameObject* behind_wall = place_roll(cell(5, 8));
    hw::GameObject* down_the_aisle = place_roll(cell(11, 5));
    humanoid* p = player_at(cell(5, 5));
    ASSERT_TRUE(until([&] { return p->filled_slots() == 1; }, 5));
    const auto& rolls = map->toilet_papers_remaining;
    EXPECT_EQ(std::find(rolls.begin(), rolls.end(), down_the_aisle), rolls.end());
    EXPECT_NE(std::find(rolls.begin(), rolls.end(), behind_wall), rolls.end());
    ASSERT_TRUE(until([&] { return p->filled_slots() == 2; }, 15));
}

// With the cart full it walks to the nearest cashier, where the cashier check banks it.
TEST_F(Autopilot, BanksAFullCartAtTheNearestCashier) {
    cashier(25, 5);
    cashier(5, 14);
    GameController::collect_required = 1000;
    humanoid* p = player_at(cell(5, 5));
    for (int i = 0; i < 3; i++) give_pack(p);
    ASSERT_TRUE(until([&] { return gc->collected_this_level > 0; }, 10));
    EXPECT_EQ(gc->collected_this_level, 3 * GameController::rolls_per_pack);
    EXPECT_LT(glm::distance(pos(p), cell(5, 14)), StoreMap::cashier_reach);
}

struct PunchCase {
    const char* name;
    int packs;
    bool punches;
};

// Short of the requirement, it punches a loaded shopper within reach and leaves an empty one.
TEST_F(Autopilot, PunchesLoadedShoppersInReach) {
    const PunchCase cases[] = {{"loaded", 2, true}, {"empty", 0, false}};
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GameController::collect_required = 1000;
        humanoid* p = player_at(cell(10, 10));
        p->face_dir(start_direction::forward);
        humanoid* shopper = spawn(cell(10, 11) + glm::vec3(0, 0, 0.3f), style::hoarder, 0.0f);
        for (int i = 0; i < c.packs; i++) give_pack(shopper);
        bool punched = false;
        for (int i = 0; i < 30 && !punched; i++) {
            harness->frames(1);
            punched = p->anm->is_playing("ability-punch");
        }
        EXPECT_EQ(punched, c.punches);
    }
}

// A full cart banked beyond the requirement wins the level: the player leaves the rolls alone.
TEST_F(Autopilot, LeavesTheRestToTheShoppersOnceWellPast) {
    GameController::collect_required = 100;
    gc->collected_this_level = 100 + 3 * GameController::rolls_per_pack;
    place_roll(cell(10, 11));
    humanoid* p = player_at(cell(10, 10));
    harness->seconds(3);
    EXPECT_EQ(p->filled_slots(), 0);
    EXPECT_EQ(map->toilet_papers_remaining.size(), 1u);
}

}  // namespace
