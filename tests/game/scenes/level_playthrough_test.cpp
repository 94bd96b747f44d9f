#include "game/scenes/level_playthrough.h"

#include <gtest/gtest.h>

using level_test::LevelScene;

// Level 1 from the keyboard: three packs fill the cart and show its sign, the action keys punch,
// ram and throw, a cashier banks the three packs, and a punched shopper flashes red.
TEST(LevelPlaythrough, KeysFillTheCartActAndBankAtTheCashier) {
    LevelScene s(1);
    ASSERT_TRUE(s.loaded);
    const level_test::Playthrough run = level_test::PlayLevel1(s, [](const std::string&) {});
    ASSERT_TRUE(run.running);
    EXPECT_TRUE(run.reached_shelves);
    EXPECT_EQ(run.packs_collected, 3);
    EXPECT_TRUE(run.cart_full_shown);
    EXPECT_TRUE(run.punched);
    EXPECT_TRUE(run.rammed);
    EXPECT_TRUE(run.threw);
    EXPECT_TRUE(run.reached_cashier);
    EXPECT_EQ(run.banked, 3 * GameController::rolls_per_pack);
    EXPECT_TRUE(run.cart_full_hidden_after_banking);
    EXPECT_TRUE(run.hit_flashed);
}
