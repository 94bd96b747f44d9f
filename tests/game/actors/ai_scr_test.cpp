/*
 * Checks how a shopper chooses a goal, finds a path over the store grid, walks it, and then
 * collects, banks, wanders or punches. The path search is tested by itself on a bare StoreMap; the
 * other tests put a shopper into the actor scene and run one step before using its body, because
 * the brain takes hold of it then. Goals are drawn at random, so tests pin the wander chance,
 * offer a single choice, or repeat the call and look at the spread of results.
 */
#include "game/actors/ai_scr.h"

#include <set>

#include "engine/anim/animation.h"
#include "engine/platform/random.h"
#include "game/actors/ai_scr_utils.h"
#include "support/actor_test_scene.h"

namespace {

// Whole numbers this small are exact in a float, so waypoints can be compared with cells by plain
// equality.
glm::vec3 cell(int x, int z) {
    return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

class ShopperBrain : public ActorScene {
protected:
    // A shopper with its brain and fly-off animator; the brain takes its body on the first step.
    ai_scr* shopper_at(glm::vec3 position, float speed = 0.1f) {
        humanoid* h = spawn(position, style::hoarder, speed);
        auto* brain = h->game_object().add_component<ai_scr>();
        // The animator gets its link to the brain before the first step, as both update from then
        // on.
        h->game_object().add_component<ai_scr_utils>()->ai_scr_ = brain;
        brain->canFlyOff = true;
        return brain;
    }
    void cashier(int x, int z) {
        // The grid and the list of positions are separate records, and both must name the cashier
        // for them to agree.
        map->store.scenery.at(x, z) = position_contents(map_object::cashier, 0);
        map->store.cashier_positions.push_back(cell(x, z));
    }
};

// The length counts waypoints without the start cell: from (10, 10) to a goal at (10, 15) the path
// runs from (10, 11) to (10, 14), which is 4.
struct SearchCase {
    const char* name;
    glm::ivec2 start;
    std::vector<glm::ivec2> walls;
    glm::vec3 destination;
    glm::vec3 first;
    glm::vec3 last;
    size_t length;
};

// The search is greedy: cells are taken nearest the goal first, ties in the order +x, -x, +z,
// -z, and it stops on the first cell within 1.05 of the destination, one short of a free goal.
TEST_F(ShopperBrain, PathSearchOrderAndEnd) {
    // A detour round a blocked cell costs one step aside and one back, so 4 becomes 6. The loose
    // pack at (12.7, 10.2) is about 0.73 from (12, 10), within 1.05, while (11, 10) is still 1.7
    // away, so that path ends after two cells.
    const SearchCase cases[] = {
        {"straight ahead on open floor", {10, 10}, {}, cell(10, 15), cell(10, 11), cell(10, 14), 4},
        {"blocked straight ahead: x + 1 is tried first",
         {10, 10},
         {{10, 11}},
         cell(10, 15),
         cell(11, 10),
         cell(10, 14),
         6},
        {"blocked and x + 1 walled: x - 1",
         {10, 10},
         {{10, 11}, {11, 10}},
         cell(10, 15),
         cell(9, 10),
         cell(10, 14),
         6},
        {"roll on a shelf ends on the floor beside it",
         {15, 10},
         {{15, 15}},
         cell(15, 15),
         cell(15, 11),
         cell(15, 14),
         4},
        {"roll on a shelf reached from the side",
         {10, 15},
         {{15, 15}, {15, 14}, {15, 16}},
         cell(15, 15),
         cell(11, 15),
         cell(14, 15),
         4},
        {"a loose pack off the cell centre",
         {10, 10},
         {},
         glm::vec3(12.7f, 0, 10.2f),
         cell(11, 10),
         cell(12, 10),
         2},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreMap store;
        for (glm::ivec2 w : c.walls)
            store.scenery.at(w.x, w.y) = position_contents(map_object::wall, 0);
        std::vector<glm::vec3> path;
        ASSERT_EQ(ai_scr::FindPath(store, c.start, c.destination, path),
                  ai_scr::search_result::found);
        ASSERT_EQ(path.size(), c.length);
        EXPECT_EQ(path.front(), c.first);
        EXPECT_EQ(path.back(), c.last);
        // Every waypoint is a free cell one step from the one before it.
        glm::vec3 before = cell(c.start.x, c.start.y);
        for (const glm::vec3& w : path) {
            EXPECT_TRUE(store.is_free_cell(static_cast<int>(w.x), static_cast<int>(w.z)));
            // A distance of exactly 1 also rules out diagonal moves, which would measure about
            // 1.41.
            EXPECT_FLOAT_EQ(glm::distance(w, before), 1.0f);
            before = w;
        }
    }
}

TEST_F(ShopperBrain, UnreachableGoalGivesNoPathAndALogLine) {
    ai_scr* brain = shopper_at(cell(5, 5));
    steps(1);
    // The eight cells around the goal are walled and the goal itself stays free. The four beside
    // it are the only other cells within 1.05 of it, so the search has nowhere to end.
    for (int x = 19; x <= 21; x++)
        for (int z = 19; z <= 21; z++)
            if (x != 20 || z != 20) wall(x, z);
    brain->GeneratePathTo(cell(20, 20));
    EXPECT_TRUE(brain->_movePath.empty());
    EXPECT_TRUE(harness->logs().contains("Path not found"));
}

TEST_F(ShopperBrain, AShopperInsideAShelfStepsOutFirstOrStaysStuck) {
    ai_scr* brain = shopper_at(cell(10, 10));
    steps(1);
    // The walls go up only after the shopper stands there. The one at (11, 10) takes away the
    // first choice, +x, so the step out has to go to -x.
    wall(10, 10);
    wall(11, 10);
    brain->GeneratePathTo(cell(10, 20));
    // The nearest free cell in the order +x, -x, +z, -z is (9, 10); the shopper stands on its
    // corner, which still rounds to it.
    EXPECT_EQ(pos(brain->_humanoid), glm::vec3(8.5f, 0, 9.5f));
    ASSERT_FALSE(brain->_movePath.empty());
    EXPECT_EQ(brain->_movePath.back(), cell(10, 19));

    // With the whole grid walled there is no free neighbour to step to. The path found above must
    // be dropped too, not kept from the earlier call.
    for (int x = 0; x < mapControl::map_w; x++)
        for (int z = 0; z < mapControl::map_w; z++) wall(x, z);
    brain->GeneratePathTo(cell(10, 20));
    EXPECT_TRUE(brain->_movePath.empty());
    EXPECT_TRUE(harness->logs().contains(
        hw::log::Level::Warning,
        "AI could not find a valid tile to start pathfinding from. Stuck!"));
}

TEST_F(ShopperBrain, WalksToARollCollectsItAndBanksAFullCartAtACashier) {
    cashier(25, 5);
    hw::GameObject* roll = place_roll(cell(5, 20));
    ai_scr* brain = shopper_at(cell(5, 5));
    steps(1);
    brain->_humanoid->input_enabled = true;
    // This is the only roll on the map, so it is the only target the brain can have picked.
    EXPECT_EQ(brain->_toiletPaperObject, roll);
    EXPECT_FALSE(brain->_isWanderingAimlessly);
    harness->run_until([&] { return brain->_humanoid->filled_slots() == 1; }, 10);
    ASSERT_EQ(brain->_humanoid->filled_slots(), 1);
    // It stopped about a cell short and collected from there.
    EXPECT_GT(glm::distance(pos(brain->_humanoid), cell(5, 20)), 1.0f);
    EXPECT_LT(glm::distance(pos(brain->_humanoid), cell(5, 20)), humanoid::collect_reach_other);

    // Together with the collected pack these make three, which fills the cart.
    give_pack(brain->_humanoid);
    give_pack(brain->_humanoid);
    // With no rolls left and a full cart it heads for the cashier and banks there.
    brain->_movePath.clear();
    // Less than one step of 0.02 s, so the brain chooses its next goal almost at once instead of
    // waiting out its pause.
    brain->_timeToMoveAgain = 0.01f;
    harness->run_until([&] { return gc->play_stats.shopper_banked_rolls > 0; }, 12);
    EXPECT_EQ(gc->play_stats.shopper_banked_rolls, 3 * GameController::rolls_per_pack);
    EXPECT_EQ(brain->_humanoid->filled_slots(), 0);
    // What a shopper banks goes to its own statistic and must not add to the level's count.
    EXPECT_EQ(gc->collected_this_level, 0);
}

TEST_F(ShopperBrain, ATakenTargetGivesAPauseOfOneAndAHalfSeconds) {
    hw::GameObject* target = place_roll(cell(5, 25));
    place_roll(cell(25, 25));
    ai_scr* brain = shopper_at(cell(5, 5));
    // Without wandering, each call to GoToToiletPaper has to choose one of the two rolls, so the
    // loop below can reach the wanted one.
    gc->chance_AI_wander = 0;
    hw::Random::Seed(1);
    steps(1);
    // The choice is random, so it is repeated until it falls on the roll that will be taken away.
    while (brain->_toiletPaperObject != target) {
        brain->GoToToiletPaper();
    }
    ASSERT_FALSE(brain->_movePath.empty());
    auto& rolls = map->toilet_papers_remaining;
    // Erased from the list before the object is destroyed, so that the list never holds a pointer
    // to a dead roll.
    rolls.erase(std::find(rolls.begin(), rolls.end(), target));
    scene().destroy(target);
    steps(1);
    EXPECT_TRUE(brain->_movePath.empty());
    EXPECT_FLOAT_EQ(brain->_timeToMoveAgain, 1.5f);
    // 70 steps are 1.4 s, still inside the pause of 1.5 s; the 10 further steps below bring it to
    // 1.6 s, by when a new path must exist.
    steps(70);
    EXPECT_TRUE(brain->_movePath.empty());
    steps(10);
    // Only one roll is left, so the new target is certain.
    EXPECT_EQ(brain->_toiletPaperObject, rolls.front());
    EXPECT_FALSE(brain->_movePath.empty());
}

TEST_F(ShopperBrain, AFullCartHeadsForARandomCashierNotTheNearest) {
    cashier(6, 3);
    cashier(20, 3);
    cashier(27, 27);
    ai_scr* brain = shopper_at(cell(5, 5));
    steps(1);
    for (int i = 0; i < 3; i++) give_pack(brain->_humanoid);
    // The cashier at (6, 3) is by far the nearest to (5, 5), so a nearest-first choice would leave
    // a single goal in this set. With equal odds, 60 draws practically never miss one of the
    // three.
    std::set<std::pair<float, float>> goals;
    for (int i = 0; i < 60; i++) {
        brain->GoToCashier();
        goals.insert({brain->_goal.x, brain->_goal.z});
        EXPECT_FALSE(brain->_movePath.empty());
    }
    EXPECT_EQ(goals.size(), 3u);
}

struct WanderCase {
    float chance;
    int min_wanders;
    int max_wanders;
};

TEST_F(ShopperBrain, WanderingFollowsTheLevelsChance) {
    // The counts are out of 400 choices. A chance of 0.12 gives 48 on average and 0.3 gives 120;
    // the bands leave more than three standard deviations on either side. Zero must give no
    // wandering at all.
    const WanderCase cases[] = {{0.0f, 0, 0}, {0.12f, 20, 80}, {0.3f, 90, 150}};
    for (const WanderCase& c : cases) {
        SCOPED_TRACE(c.chance);
        fresh();
        map->store.empty_spaces = {cell(20, 20), cell(8, 22)};
        place_roll(cell(15, 15));
        ai_scr* brain = shopper_at(cell(5, 5));
        steps(1);
        // Set after the first step, so the choice made during that step is not among those
        // counted.
        gc->chance_AI_wander = c.chance;
        int wanders = 0;
        for (int i = 0; i < 400; i++) {
            brain->GoToToiletPaper();
            wanders += brain->_isWanderingAimlessly;
        }
        EXPECT_GE(wanders, c.min_wanders);
        EXPECT_LE(wanders, c.max_wanders);
    }
}

TEST_F(ShopperBrain, AWandererIdlesThreeSecondsWithoutCollecting) {
    // The place to wander to is also where the roll lies. The shopper therefore ends up close to
    // it, and an empty cart can only come from the pickup delay.
    map->store.empty_spaces = {cell(5, 9)};
    place_roll(cell(5, 9));
    ai_scr* brain = shopper_at(cell(5, 5));
    // Set before the first step, so that the very first choice is already to wander.
    gc->chance_AI_wander = 1.0f;
    steps(1);
    brain->_humanoid->input_enabled = true;
    ASSERT_TRUE(brain->_isWanderingAimlessly);
    harness->run_until([&] { return brain->_movePath.empty(); }, 5);
    EXPECT_FLOAT_EQ(brain->_timeToPickup, ai_scr::START_PICKUP_DELAY_WANDER);
    // 150 steps are the 3 s of idling.
    steps(150);
    EXPECT_EQ(brain->_humanoid->filled_slots(), 0);
}

struct PunchCase {
    const char* name;
    humanoid::mob_style_T neighbour;
    float distance;
    bool punches;
};

TEST_F(ShopperBrain, PunchesPlayersAndShoppersCloseByButNeverBossesOrMinions) {
    // The distances 2.4 and 2.6 bracket the punching reach. The boss and the minions stand at 1.0,
    // well inside it, so only their style can spare them.
    const PunchCase cases[] = {
        {"player", style::player, 1.5f, true},
        {"shopper", style::hoarder, 2.4f, true},
        {"shopper out of reach", style::hoarder, 2.6f, false},
        {"big boss", style::big_boss, 1.0f, false},
        {"senior", style::minion_senior, 1.0f, false},
        {"child", style::minion_child, 1.0f, false},
    };
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Both bodies have zero speed, so the distance of the case holds for the whole watch.
        ai_scr* brain = shopper_at(cell(10, 10), 0.0f);
        spawn(cell(10, 10) + glm::vec3(c.distance, 0, 0), c.neighbour, 0.0f);
        steps(1);
        brain->_humanoid->input_enabled = true;
        bool punched = false;
        // A punch need not come at once, so the watch lasts up to 1000 steps, or 20 s, and stops
        // at the first one. Neighbours that must be spared are watched for the full time.
        for (int i = 0; i < 1000 && !punched; i++) {
            steps(1);
            punched = brain->_humanoid->anm->is_playing("ability-punch");
        }
        EXPECT_EQ(punched, c.punches);
    }
}

}  // namespace
