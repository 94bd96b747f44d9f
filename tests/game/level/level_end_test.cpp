#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/consent/popup_control.h"
#include "game/level/anm_commands.h"
#include "game/level/anm_commands_2.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_popup_control.h"
#include "support/level_scene.h"

using level_test::LevelScene;

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// Plays the level up to its open store, banks `banked` rolls (and `gold` golden ones) as if
// the player had, closes the store and waits for the tally to wake its buttons.
bool BankAndClose(LevelScene& s, int banked, int gold) {
    if (!s.UntilStoreSplash()) return false;
    GameController& gc = s.gc();
    if (!s.harness->run_until([&] { return s.gui().can_click_begin_button; }, 2.0)) return false;
    gc.PressBeginGameplay();
    if (!s.harness->run_until([&] { return gc.curr_level_status == level_status::RUNNING; }, 9.0))
        return false;
    gc.collected_this_level = banked;
    gc.collected_this_level_gold = gold;
    gc.TimeUp();
    return s.harness->run_until([&] { return gc.can_press_round_end_buttons; }, 10.0);
}

float FillY(const anm_commands& tally) {
    return tally.roll_counter_fill->game_object()
        .get_component<hw::RectTransform>()
        ->anchored_position.y;
}

}  // namespace

// The tally against the store's requirement: what it shows and what it saves.
TEST(LevelEndTally, PassOrFailShowsAndSavesTheRightThings) {
    struct Case {
        int level;
        int over;  // rolls banked beyond the requirement (negative: short)
        int gold;
        bool passed;
        float fill;
    };
    const Case cases[] = {
        {1, 0, 0, true, anm_commands::kFillRequired},  // exactly enough passes, at the mark
        {4, -1, 15, false, -1},                        // one short fails, gold or not
        {2, 100, 30, true, anm_commands::kFillTop},    // far over: the fill tops out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelScene s(c.level);
        Prefs().SetInt("total_hoard", 500);
        Prefs().SetInt("total_hoard_gold", 7);
        Prefs().SetInt("n_failures", 1);
        ASSERT_TRUE(s.UntilIntro());
        const int required = GameController::collect_required;
        ASSERT_GT(required, 0);
        const int banked = required + c.over;
        ASSERT_TRUE(BankAndClose(s, banked, c.gold));
        GUIController& gui = s.gui();
        anm_commands& tally = *anm_commands::Instance;

        EXPECT_TRUE(tally.yellow_text_set);
        EXPECT_TRUE(tally.spin_cam);
        EXPECT_TRUE(s.gc().cam_disabled);
        EXPECT_EQ(gui.collected_this_match->text, std::to_string(banked));
        EXPECT_EQ(gui.round_over_required_text->text, std::to_string(required));
        EXPECT_EQ(gui.text_level_number->text, "Store #" + std::to_string(c.level));
        EXPECT_TRUE(GUIController::IsActive(gui.level_over_splash));
        EXPECT_FALSE(GUIController::IsActive(gui.times_up));
        if (c.passed)
            EXPECT_FLOAT_EQ(FillY(tally), c.fill);
        else
            EXPECT_LT(FillY(tally), anm_commands::kFillRequired);
        // The home button only from level 2; alone, the next button is centred.
        EXPECT_EQ(GUIController::IsActive(gui.round_over_home_button), c.level > 1);
        EXPECT_FLOAT_EQ(
            gui.round_over_next_button->get_component<hw::RectTransform>()->anchored_position.x,
            c.level > 1 ? GUIController::kNextButtonBesideHome : 0.0f);

        const glm::vec4 colour = c.passed ? gui.yellow_text : gui.red_text;
        EXPECT_EQ(gui.game_over->color, colour);
        EXPECT_EQ(gui.collected_this_match->color, colour);
        EXPECT_EQ(tally.roll_required_line->color, colour);
        EXPECT_EQ(gui.game_over->text, c.passed ? "LEVEL PASSED" : "LEVEL FAILED.");
        EXPECT_EQ(gui.text_next_level->text, c.passed ? "NEXT >" : "RETRY");
        const std::string years = anm_commands::CleanForSentence(c.level);
        EXPECT_EQ(gui.text_clean_for->text,
                  years + " " + (c.passed ? "Keep Hoarding!" : "Unacceptable.") + "</color>");
        EXPECT_EQ(GUIController::IsActive(gui.level_over_gold_rolls_counter),
                  c.passed && c.gold > 0);
        if (c.passed && c.gold > 0) {
            EXPECT_EQ(gui.level_over_gold_rolls_counter_text->text,
                      std::to_string(c.gold) + ShopPopupControl::GetTPEmojiGold());
        }
        // From level 2 on a pass reminds the shop to offer a box.
        EXPECT_EQ(ShopPopupControl::needs_to_show_loot_box_reminder, c.passed && c.level >= 2);
        EXPECT_EQ(GUIController::IsActive(gui.particles_level_passed), c.passed);

        EXPECT_EQ(Prefs().GetInt("curr_level"), c.passed ? c.level + 1 : c.level);
        EXPECT_EQ(Prefs().GetInt("total_hoard"), c.passed ? 500 + banked : 500);
        EXPECT_EQ(Prefs().GetInt("total_hoard_gold"), c.passed ? 7 + c.gold : 7);
        EXPECT_EQ(Prefs().GetInt("n_failures"), c.passed ? 0 : 2);
        // The result is written once however long the clip holds the tally at its end.
        s.harness->seconds(2.0);
        EXPECT_EQ(Prefs().GetInt("total_hoard"), c.passed ? 500 + banked : 500);
        EXPECT_EQ(s.harness->logs().count("n_failures="), 1u);
    }
}

TEST(LevelEndTally, FillAndCleanForSentence) {
    EXPECT_FLOAT_EQ(anm_commands::RollCounterFillTarget(0, 100), anm_commands::kFillEmpty);
    EXPECT_FLOAT_EQ(anm_commands::RollCounterFillTarget(50, 100), -224.0f + 60.5f);
    EXPECT_FLOAT_EQ(anm_commands::RollCounterFillTarget(100, 100), anm_commands::kFillRequired);
    EXPECT_FLOAT_EQ(anm_commands::RollCounterFillTarget(125, 100), -78.0f);
    EXPECT_FLOAT_EQ(anm_commands::RollCounterFillTarget(500, 100), anm_commands::kFillTop);
    EXPECT_FLOAT_EQ(anm_commands::RollCounterFillTarget(0, 0), anm_commands::kFillRequired);
    // Level 4: 4 x 45.7 in the widget's own colour between two grey parts.
    EXPECT_EQ(anm_commands::CleanForSentence(4),
              "<color=#D4D4D4>Your bum will be clean for only </color>182.8<color=#D4D4D4> years.");
}

// Two failures in a row offer the skip; declining changes nothing, the third failure asks
// again, and accepting moves on past the level.
TEST(LevelEndTally, SkipOfferFromTheSecondFailure) {
    {
        LevelScene s(4);
        Prefs().SetInt("n_failures", 1);
        ASSERT_TRUE(s.UntilIntro());
        ASSERT_TRUE(BankAndClose(s, 0, 0));
        PopupControl& popup = *PopupControl::Instance;
        ASSERT_TRUE(popup.IsQuestion());
        EXPECT_EQ(popup.header_text->text, "Skip Level?");
        EXPECT_EQ(popup.body_text->text,
                  "You have failed this level <b>2</b> times. Would you like to skip it?");
        EXPECT_EQ(popup.yes_text->text, "YES");
        EXPECT_EQ(popup.no_text->text, "NO");
        popup.PressNoOnProcessingResultMessage();
        EXPECT_FALSE(popup.IsQuestion());
        EXPECT_EQ(Prefs().GetInt("curr_level"), 4);
        EXPECT_EQ(Prefs().GetInt("n_failures"), 2);
        EXPECT_FALSE(s.harness->logs().contains("Leaving the level"));
    }
    {
        LevelScene s(4);
        Prefs().SetInt("n_failures", 2);
        ASSERT_TRUE(s.UntilIntro());
        ASSERT_TRUE(BankAndClose(s, 0, 0));
        PopupControl& popup = *PopupControl::Instance;
        ASSERT_TRUE(popup.IsQuestion());
        EXPECT_NE(popup.body_text->text.find("<b>3</b>"), std::string::npos);
        popup.PressYesOnProcessingResultMessage();
        EXPECT_EQ(Prefs().GetInt("curr_level"), 5);
        EXPECT_EQ(Prefs().GetInt("n_failures"), 0);
        EXPECT_TRUE(s.harness->logs().contains("Leaving the level for \"5-Shop\""));
    }
    {
        LevelScene s(4);
        Prefs().SetInt("n_failures", 0);
        ASSERT_TRUE(s.UntilIntro());
        ASSERT_TRUE(BankAndClose(s, 0, 0));
        EXPECT_FALSE(PopupControl::Instance->IsQuestion());  // a first failure asks nothing
    }
}

// The level-end buttons wait for the tally, then lead to the shop (or the menu), and the shop
// leads on to the level that "curr_level" names.
TEST(LevelEndTally, ButtonsWaitForTheTallyThenLeadOn) {
    LevelScene s(2);
    ASSERT_TRUE(s.UntilIntro());
    s.gc().press_next_level();
    s.gc().PressMenuButton();
    EXPECT_FALSE(s.harness->logs().contains("Leaving the level"));
    ASSERT_TRUE(BankAndClose(s, GameController::collect_required, 0));
    ASSERT_TRUE(s.harness->press_button("round_over_next_button"));
    // Level 2 passed on a computer: straight on, no rating window.
    ASSERT_TRUE(s.harness->run_until([&] { return s.harness->scene().name() == "5-Shop"; },
                                     GameController::kLeaveSeconds + 0.1));
    s.harness->frames(1);
    EXPECT_EQ(ShopControl::Instance->text_resume->text, "NEXT LEVEL >");
    EXPECT_EQ(s.harness->text_of("text_rolls_collected"),
              std::to_string(GameController::collect_required));
    hw::PlayerPrefs::Instance().SetInt("auto_roll_collection", 1);
    ASSERT_TRUE(s.harness->press_button("button_begin"));
    ASSERT_TRUE(s.harness->run_until([&] { return s.harness->scene().name() == "4-MainGame"; },
                                     GameController::kLeaveSeconds + 0.1));
    ASSERT_TRUE(s.UntilIntro());
    EXPECT_EQ(GameController::level_number, 3);
}

TEST(LevelEndTally, MenuButtonGoesToTheMenu) {
    LevelScene s(4);
    ASSERT_TRUE(BankAndClose(s, 0, 0));
    ASSERT_TRUE(s.harness->press_button("round_over_home_button"));
    EXPECT_TRUE(s.gui().mainCanvas->get_component<hw::Animation>()->is_playing("leveloverflush"));
    ASSERT_TRUE(s.harness->run_until([&] { return s.harness->scene().name() == "1-Menu"; },
                                     GameController::kLeaveSeconds + 0.1));
    hw::PlayerPrefs::Instance().SetInt("created_character", 1);
    ASSERT_TRUE(s.harness->press_button("button_play_now"));
    ASSERT_TRUE(s.harness->run_until([&] { return s.harness->scene().name() == "5-Shop"; }, 1.1));
    s.harness->frames(1);
    EXPECT_EQ(ShopControl::Instance->text_resume->text, "RESUME GAME >");
}

// The pan along the start row: from one end to the other in 1.6 s, standing still once the
// camera follow takes over.
TEST(IntroPan, AlongTheStartRowUntilTheFollowTakesOver) {
    LevelScene s(1);
    ASSERT_TRUE(s.UntilIntro());
    GameController& gc = s.gc();
    anm_commands_2& pan = *anm_commands_2::Instance;
    const bool sideways = gc.start_direction_t == start_direction::left ||
                          gc.start_direction_t == start_direction::right;
    const glm::vec3 o(static_cast<float>(gc.players_origin_x), 0,
                      static_cast<float>(gc.players_origin_z));
    const glm::vec3 from =
        sideways ? o + glm::vec3(3, 2.2f, -0.2f) : o + glm::vec3(9.5f, 2.1f, 3.6f);
    const glm::vec3 to = sideways ? o + glm::vec3(3, 2.2f, 0.3f) : o + glm::vec3(9.0f, 2.1f, 3.6f);
    pan.PanOverPlayers();
    s.harness->physics_steps(1);
    EXPECT_LT(glm::distance(gc.main_camera_parent->position(), from), 0.05f);
    s.harness->seconds(1.7);
    EXPECT_LT(glm::distance(gc.main_camera_parent->position(), to), 1e-4f);
    EXPECT_FALSE(pan.pan);
    pan.PanOverPlayers();
    gc.cam_disabled = false;
    s.harness->physics_steps(1);
    EXPECT_FALSE(pan.pan);
    EXPECT_FALSE(pan.do_debug);
}
