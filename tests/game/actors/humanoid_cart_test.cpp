/*
 * Checks how a character's cart fills, empties and is banked. Packs enter through
 * attempt_collect(), which takes them out of map->toilet_papers_remaining, or through give_pack()
 * where a test only needs a loaded cart. They leave through do_throw_tp() or dump_on_cashier(),
 * and a dump by the player adds to the totals in gc. Slots fill from 0 upwards and empty from the
 * top, while tps_thrown counts the rolls already used from the top pack. The table tests call
 * fresh() before each row spawns its own characters.
 */
#include "engine/platform/player_prefs.h"
#include "support/actor_test_scene.h"

namespace {

using HumanoidCart = ActorScene;

// Rows come in pairs just inside and just outside a limit: the player's lies between 1.45 and
// 1.55, the hoarder's between 2.95 and 3.05.
struct ReachCase {
    humanoid::mob_style_T mob;
    float distance;
    bool collected;
};

TEST_F(HumanoidCart, CollectReachIsShorterForThePlayer) {
    const ReachCase cases[] = {
        {style::player, 1.45f, true},   {style::player, 1.55f, false},
        {style::hoarder, 2.95f, true},  {style::hoarder, 3.05f, false},
        {style::big_boss, 2.95f, true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mob) << " at " << c.distance);
        fresh();
        humanoid* h = spawn({10, 0, 10}, c.mob);
        // The offset is along x alone, so the row's distance is the true distance to the roll.
        hw::GameObject* roll = place_roll({10 + c.distance, 0, 10});
        h->attempt_collect();
        // One pickup has three effects that must agree: a filled slot, no entry left in the map's
        // list, and a destroyed roll. A stale list entry would point at a destroyed object.
        EXPECT_EQ(h->item_0 != nullptr, c.collected);
        EXPECT_EQ(map->toilet_papers_remaining.empty(), c.collected);
        EXPECT_EQ(roll->destroyed(), c.collected);
    }
}

TEST_F(HumanoidCart, PacksFillTheSlotsInOrderOnTheCartAnchors) {
    humanoid* h = spawn({10, 0, 10}, style::player);
    give_pack(h);
    give_pack(h, true);
    give_pack(h);
    ASSERT_TRUE(h->item_0 && h->item_1 && h->item_2);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(h->item(k)->parent()->name(), "tp location " + std::to_string(k));
        EXPECT_EQ(h->item(k)->local_position(), glm::vec3(0.0f));
        // The recorded position is the anchor object itself, the same one the pack hangs from, not
        // a copy of its coordinates.
        EXPECT_EQ(h->filled_cart_positons_[k], h->item(k)->parent());
    }
    EXPECT_FALSE(h->gold_0);
    EXPECT_TRUE(h->gold_1);
    EXPECT_TRUE(h->item_1->get_component<TpAttributes>()->is_gold);
    EXPECT_FALSE(h->item_2->get_component<TpAttributes>()->is_gold);
    EXPECT_FALSE(h->has_empty());
}

// The cooling pack is 0.5 away and the shelf roll 2 away, so taking the shelf roll shows that a
// cooling pack is passed over and does not block the search.
TEST_F(HumanoidCart, CoolingPacksAreSkipped) {
    humanoid* h = spawn({10, 0, 10});
    hw::GameObject* cooling =
        scene().instantiate(*gc->tp_drop_prefab, {10.5f, 0, 10}, glm::quat(1, 0, 0, 0));
    cooling->get_component<dropped_tp>()->cooldown = 0.5f;
    map->toilet_papers_remaining.push_back(cooling);
    hw::GameObject* shelf = place_roll({12, 0, 10});
    h->attempt_collect();
    EXPECT_TRUE(shelf->destroyed());
    EXPECT_FALSE(cooling->destroyed());
    // Once cooled down (the pack counts its cooldown down itself) it can be taken.
    steps(30);
    // The countdown has to stop at exactly zero, not run on below it.
    EXPECT_EQ(cooling->get_component<dropped_tp>()->cooldown, 0.0f);
    h->attempt_collect();
    EXPECT_TRUE(cooling->destroyed());
    EXPECT_TRUE(map->toilet_papers_remaining.empty());
}

TEST_F(HumanoidCart, AFullCartCollectsNothingAndAFullShopperBanks) {
    humanoid* player = spawn({10, 0, 10}, style::player);
    humanoid* shopper = spawn({20, 0, 20});
    for (int i = 0; i < 3; i++) {
        give_pack(player);
        give_pack(shopper);
    }
    // The only cashier is far from both characters, so standing near one cannot explain the
    // shopper's banking.
    map->store.cashier_positions = {{2, 0, 2}};
    hw::GameObject* near_player = place_roll({10.5f, 0, 10});
    player->attempt_collect();
    EXPECT_FALSE(near_player->destroyed());
    EXPECT_EQ(player->filled_slots(), 3);
    EXPECT_EQ(gc->collected_this_level, 0);

    // The shopper is far from the cashier but banks at once; its rolls are lost to the player.
    place_roll({20.5f, 0, 20});
    shopper->attempt_collect();
    EXPECT_EQ(shopper->filled_slots(), 0);
    EXPECT_EQ(gc->collected_this_level, 0);
}

TEST_F(HumanoidCart, ThePlayerBanksOnlyThroughTheCashierCheck) {
    humanoid* player = spawn({10, 0, 10}, style::player);
    give_pack(player);
    // The cashier is one unit away and the roll five, beyond the player's reach, so
    // attempt_collect() has neither a pack to take nor leave to bank the one in the cart.
    map->store.cashier_positions = {{11, 0, 10}};
    place_roll({15, 0, 10});
    player->attempt_collect();
    EXPECT_EQ(player->filled_slots(), 1);
    EXPECT_EQ(gc->collected_this_level, 0);
}

TEST_F(HumanoidCart, BankingTwoPacksOneGoldenGivesTheirRolls) {
    humanoid* player = spawn({10, 0, 10}, style::player);
    give_pack(player);
    give_pack(player, true);
    player->tps_thrown = 5;
    player->dump_on_cashier();
    // Two packs of 24 rolls make 48. The five rolls marked as thrown are not subtracted, and the
    // golden pack adds 15 to a separate total.
    EXPECT_EQ(gc->collected_this_level, 48);
    EXPECT_EQ(gc->collected_this_level_gold, 15);
    EXPECT_EQ(player->filled_slots(), 0);
    EXPECT_FALSE(player->gold_1);
    EXPECT_EQ(player->tps_thrown, 0);
    // A burst stands where each pack was and goes away after 3 s.
    auto bursts = [&] {
        // A burst is looked up under the anchor of each slot, so an empty third slot adds nothing
        // and two packs give two bursts.
        int n = 0;
        for (int k = 0; k < 3; k++)
            if (player->filled_cart_positons_[k]->find("tp collect burst")) n++;
        return n;
    };
    EXPECT_EQ(bursts(), 2);
    harness->seconds(2.9);
    EXPECT_EQ(bursts(), 2);
    harness->seconds(0.2);
    EXPECT_EQ(bursts(), 0);
    // An empty cart banks nothing.
    player->dump_on_cashier();
    EXPECT_EQ(gc->collected_this_level, 48);
}

// A pack lasts 24 throws. With 3 packs and 25 throws, the 24th throw removes the pack in slot 2
// and the 25th starts on slot 1, leaving 2 packs and a count of 1.
struct ThrowCase {
    int packs;
    int throws;
    int packs_left;
    int tps_thrown;
};

TEST_F(HumanoidCart, TheTwentyFourthThrowRemovesTheLastPack) {
    const ThrowCase cases[] = {
        {1, 23, 1, 23}, {1, 24, 0, 0}, {2, 24, 1, 0}, {3, 25, 2, 1}, {0, 3, 0, 0}};
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.packs << " packs, " << c.throws << " throws");
        fresh();
        humanoid* h = spawn({10, 0, 10}, style::player);
        for (int i = 0; i < c.packs; i++) give_pack(h, i == 0);
        // Keeps the pointers so the later check proves which packs stayed, not just how many.
        hw::GameObject* before[3] = {h->item(0), h->item(1), h->item(2)};
        h->input_enabled = true;
        for (int i = 0; i < c.throws; i++) h->do_throw_tp();
        EXPECT_EQ(h->filled_slots(), c.packs_left);
        EXPECT_EQ(h->tps_thrown, c.tps_thrown);
        // Slots empty from the top: the packs left are the bottom ones, the golden one last.
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(h->item(k), k < c.packs_left ? before[k] : nullptr) << "slot " << k;
            EXPECT_EQ(h->gold(k), k == 0 && c.packs_left > 0) << "slot " << k;
        }
        // No step runs between the throws, so every roll thrown is still alive to be counted; an
        // empty cart throws none.
        EXPECT_EQ(live_count<thrown_tp>(), c.packs > 0 ? static_cast<size_t>(c.throws) : 0u);
    }
}

TEST_F(HumanoidCart, APackWithRollsThrownStillBanksWhole) {
    humanoid* h = spawn({10, 0, 10}, style::player);
    give_pack(h);
    h->input_enabled = true;
    for (int i = 0; i < 10; i++) h->do_throw_tp();
    h->dump_on_cashier();
    // Ten rolls are gone from the pack, yet it banks 24, not 14.
    EXPECT_EQ(gc->collected_this_level, 24);
}

TEST_F(HumanoidCart, AutomaticCollectionGivesKnockedOutPacksACooldown) {
    for (int pref : {0, 1}) {
        SCOPED_TRACE(pref);
        fresh();
        hw::PlayerPrefs::Instance().SetInt("auto_roll_collection", pref);
        humanoid* h = spawn({10, 0, 10});
        h->CreateTPDrop(h->game_object(), false);
        ASSERT_EQ(map->toilet_papers_remaining.size(), 1u);
        auto* drop = map->toilet_papers_remaining[0]->get_component<dropped_tp>();
        EXPECT_EQ(drop->cooldown, pref == 1 ? 1.0f : 0.0f);
        EXPECT_EQ(drop->velocity, glm::vec3(0.0f));
        // The upward start is checked as a range, from 0.15 to 0.23, instead of one fixed value.
        EXPECT_GE(drop->h_velocity, 0.15f);
        EXPECT_LE(drop->h_velocity, 0.23f);
    }
}

}  // namespace
