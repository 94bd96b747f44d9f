/*
 * Plays the real shop scene as a player would, by queueing pointer and key events and running
 * frames, then checks stored preferences, popup contexts, captions and the scene being headed for.
 * Each test first calls Open, which throws away the old harness and builds a new one with the
 * given balances; nothing else in the fixture works before that. Static game state that outlives a
 * scene, such as the reminder flag and the scroll places, is set or checked across several Opens.
 * Where a click cannot easily reach a state, the tests call the controllers or write their fields
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/actors/humanoid.h"
#include "game/consent/popup_control.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/item_picture.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/settings_control.h"
#include "game/level/game_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_popup_control.h"
#include "game/shop/shop_purchase.h"
#include "game/shop/upgrade_nib.h"
#include "game/shop/upgrade_scroller.h"
#include "shop_test_support.h"
#include "support/level_scene.h"

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// Both are filled during static initialisation, before any harness exists, so the two getters must
// work without one.
const std::string kRoll = ShopPopupControl::GetTPEmoji();
const std::string kGold = ShopPopupControl::GetTPEmojiGold();

// The real shop scene, headless, on a 16:9 screen, for a player with rolls and golden rolls.
class ShopScene : public ::testing::Test {
protected:
    // May be called several times in one test. Pointers and references taken from the shop before
    // a new call belong to the scene that is gone and must be fetched again.
    void Open(int rolls, int gold) {
        // The old harness goes first: its end resets the process state.
        harness.reset();
        harness = std::make_unique<hw::Harness>();
        // The screen size and the scenes must be in place before the load, as click positions
        // follow from the layout on this screen.
        hw::Ui::set_screen_size({1280, 720});
        shop_test::RegisterShop();
        // An empty scene under the level's name gives the way on somewhere to arrive, without the
        // cost of a real level.
        hw::engine().register_scene("4-MainGame", [](hw::Scene&) {});
        // Paid before the load, so the first drawing of the shop already shows these balances.
        shop_test::DressAndPay(rolls, gold);
        // A failed ASSERT in a helper returns from the helper only; the calling test runs on.
        ASSERT_TRUE(harness->load("5-Shop"));
        harness->frames(2);
    }
    // Looked up on each call, because every Open brings a new instance.
    ShopControl& shop() { return *ShopControl::Instance; }
    ShopPopupControl& popup() { return *ShopPopupControl::Instance; }
    void Key(hw::UiKey k) {
        // One input frame with no pointer and a single key press; the frame run after it delivers
        // the press.
        hw::Ui::events().push({{}, {{k, {}}}});
        harness->frames(1);
    }
    void Click(const char* name) {
        // The widget only supplies the place to press. The event goes through the normal hit test,
        // so anything lying on top takes the press instead, which the popup dim test relies on.
        hw::GameObject* o = harness->scene().find_anywhere(name);
        ASSERT_NE(o, nullptr) << name;
        const hw::Rect r = o->get_component<hw::RectTransform>()->screen_rect();
        // The centre of the widget on screen: a corner at (100, 200) with a size of 80 by 40 is
        // pressed at (140, 220).
        const glm::vec2 at = r.min() + r.size() * 0.5f;
        // Press and release are sent in separate frames, so the button sees a full click at one
        // unmoved point.
        hw::Ui::events().push({{{0, at, true, true, false, {}}}, {}});
        harness->frames(1);
        hw::Ui::events().push({{{0, at, false, false, true, {}}}, {}});
        harness->frames(1);
    }
    bool OpenCategory(const char* button) {
        Click(button);
        return harness->run_until(
            [&] {
                // Both are needed: the list must be the current context and its loading must have
                // ended, or the tiles may not be there yet. After five seconds the wait gives up
                // and returns false.
                return !shop().loading() && shop().curr_shop_context == shop_context::category_list;
            },
            5.0);
    }
    // The scene the shop is going to, or "" while it stays.
    std::string Leaving() {
        // A scene change is first pending and then carried out, and a click may have run enough
        // frames for either, so both stages count as leaving.
        if (!hw::engine().pending_scene().empty()) return hw::engine().pending_scene();
        const std::string& now = harness->scene().name();
        return now == "5-Shop" ? "" : now;
    }
    bool Idle() {
        ItemScreenshotTaker* t = ItemScreenshotTaker::Instance;
        // An empty queue is not enough, since the last picture may still be in the making; nor is
        // a free taker, since requests may be waiting.
        return harness->run_until([&] { return !t->busy() && t->queued() == 0; }, 10.0);
    }
    // Opens one box from the resume screen's button and taps it.
    void OpenOneBox() {
        Click("button_loot_boxes");
        ASSERT_EQ(popup().curr_popup_context, popup_context::loot_box_ask);
        Click("yes_button");
        ASSERT_EQ(popup().curr_popup_context, popup_context::loot_box_open);
        Click("box_to_tap");
    }

    std::unique_ptr<hw::Harness> harness;
};

TEST_F(ShopScene, ContinueCaptionAndTheWayOn) {
    struct Case {
        const char* from;
        const char* caption;
        int auto_collect, seen_manual;
        bool has_instructions;
        const char* next;
    };
    // The last three rows differ in one thing at a time: whether the instructions were seen, then
    // whether their scene exists.
    const Case cases[] = {
        {"NEXT LEVEL", "NEXT LEVEL >", 1, 0, true, "4-MainGame"},
        {"RESUME GAME", "RESUME GAME >", 1, 0, true, "4-MainGame"},
        {"NEXT LEVEL", "NEXT LEVEL >", 0, 1, true, "4-MainGame"},
        // Manual collection not yet explained: the instructions come first where they exist.
        {"NEXT LEVEL", "NEXT LEVEL >", 0, 0, true, "3-Instructions"},
        {"NEXT LEVEL", "NEXT LEVEL >", 0, 0, false, "4-MainGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.next);
        // A static that the shop reads while it is being built, so it has to be set before Open.
        ShopControl::continue_button_str = c.from;
        Open(100, 0);
        // Registered for some rows only, as the shop's choice depends on whether this scene
        // exists.
        if (c.has_instructions) hw::engine().register_scene("3-Instructions", [](hw::Scene&) {});
        // These two are set after the load and still decide the outcome, because they are read
        // when the button is pressed.
        Prefs().SetInt("auto_roll_collection", c.auto_collect);
        Prefs().SetInt("seen_manual_instructions", c.seen_manual);
        EXPECT_EQ(shop().text_resume->text, c.caption);
        Click("button_begin");
        EXPECT_EQ(Leaving(), c.next);
    }
}

TEST_F(ShopScene, HomeButtonAndResumePlaceFollowTheLevel) {
    for (int level : {2, 3}) {
        Open(0, 0);
        Prefs().SetInt("curr_level", level);
        // The level was changed after the shop had opened, so the screen must be drawn again. At
        // level 2 the home button is hidden and resume sits at 0; at level 3 it shows and resume
        // moves to 39.
        shop().RedrawResumeScreen();
        EXPECT_EQ(shop().button_home->active_self(), level > 2);
        EXPECT_FLOAT_EQ(
            shop().button_resume->get_component<hw::RectTransform>()->anchored_position.x,
            level < 3 ? 0.0f : 39.0f);
    }
}

TEST_F(ShopScene, ReminderBeforeTheNextLevel) {
    struct Case {
        int rolls;
        bool open_a_box;
        bool expect_reminder;
    };
    // A box costs 400, so 399 rolls give nothing to remind of and the press goes straight to the
    // level.
    for (const Case c : {Case{400, false, true}, Case{400, true, true}, Case{399, false, false}}) {
        SCOPED_TRACE(c.rolls);
        Open(c.rolls, 0);
        ShopPopupControl::needs_to_show_loot_box_reminder = true;
        Click("button_begin");
        // The flag is used up by the press in all three cases, even when the balance was too low
        // for a reminder. On failure the message names what lies under the given screen point.
        EXPECT_FALSE(ShopPopupControl::needs_to_show_loot_box_reminder)
            << hw::Ui::events().raycast(harness->scene(), {1100, 650})->name();
        if (!c.expect_reminder) {
            EXPECT_EQ(Leaving(), "4-MainGame");
            continue;
        }
        ASSERT_EQ(popup().curr_popup_context, popup_context::loot_box_ask);
        EXPECT_EQ(Leaving(), "");
        EXPECT_EQ(popup().text_header->text, "HOLD ON!");
        EXPECT_EQ(popup().text_no->text, "NO THANKS");
        // The number of boxes the balance covers: 400 / 400 = 1.
        EXPECT_NE(popup().text_loot_box->text.find("<b>1</b>"), std::string::npos);
        if (c.open_a_box) {
            Click("yes_button");
            Click("box_to_tap");
            // The buttons under an opened box come only after a short delay, so CLOSE cannot be
            // clicked at once.
            harness->seconds(0.6);
            // Opening the box does not leave the shop by itself; the interrupted way on is taken
            // up again when the popup closes.
            EXPECT_EQ(Leaving(), "");
            Click("no_button");  // CLOSE
        } else {
            Click("no_button");  // NO THANKS
        }
        EXPECT_EQ(Leaving(), "4-MainGame");
    }
    // The next visit's press goes straight on.
    Open(800, 0);
    // 800 rolls would pay for two boxes, so it is the used-up flag and not the balance that keeps
    // the reminder away.
    Click("button_begin");
    EXPECT_EQ(Leaving(), "4-MainGame");
}

TEST_F(ShopScene, CogOpensTheSettingsAndClosingLeavesTheShopAsItWas) {
    struct Case {
        const char* category;  // "" stays on the resume screen
        bool by_escape;
    };
    for (Case c : {Case{"", false}, Case{"", true}, Case{"button_mouth", false},
                   Case{"button_mouth", true}}) {
        SCOPED_TRACE(std::string(c.category) + (c.by_escape ? " escape" : " close"));
        Open(700, 30);
        // Tests the first character, so the empty name skips opening a list and the case stays on
        // the resume screen.
        if (*c.category) {
            ASSERT_TRUE(OpenCategory(c.category));
        }
        // Remembered before the cog is pressed, so that closing can be shown to return to the same
        // place, be it a list or the resume screen.
        const shop_context context = shop().curr_shop_context;
        ASSERT_NE(SettingsControl::Instance, nullptr);
        SettingsControl& settings = *SettingsControl::Instance;
        EXPECT_FALSE(settings.IsOpen());
        Click("settings_cog");
        EXPECT_TRUE(settings.IsOpen());
        if (c.by_escape)
            Key(hw::UiKey::Cancel);
        else
            Click("button_close_settings");
        EXPECT_FALSE(settings.IsOpen());
        EXPECT_EQ(shop().curr_shop_context, context);
        EXPECT_EQ(Leaving(), "");
        EXPECT_EQ(Prefs().GetInt("total_hoard"), 700);
        EXPECT_EQ(Prefs().GetInt("total_hoard_gold"), 30);
    }
}

// The cog sits under the dim of any window over the shop: a press there goes to the dim.
TEST_F(ShopScene, TheCogTakesNoPressUnderAPopupsDim) {
    struct Case {
        const char* what;
        std::function<void()> show;
    };
    // The table is built before the first Open, when there is no scene yet, so each window is held
    // as a function and run only afterwards.
    const Case cases[] = {
        {"age question", [] { PopupControl::Instance->ShowAgeGateWindow(); }},
        {"loot box offer", [this] { Click("button_loot_boxes"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(700, 30);
        c.show();
        harness->frames(2);
        // The press lands where the cog is drawn, but the dim above it is hit first, so the
        // settings must stay closed.
        Click("settings_cog");
        EXPECT_FALSE(SettingsControl::Instance->IsOpen());
    }
}

TEST_F(ShopScene, LootBoxButtonCountsTheBoxes) {
    // Whole boxes only: 399 / 400 gives none and the count is left off, while 800 / 400 gives (2).
    for (auto [rolls, shown] : {std::pair{399, "OPEN MYSTERY BOXES"},
                                std::pair{800, "OPEN MYSTERY BOXES <color=#FFED4C>(2)</color>"}}) {
        Open(rolls, 0);
        EXPECT_EQ(shop().text_loot_boxes->text, shown);
    }
}

TEST_F(ShopScene, NotEnoughRollsSpendsNothing) {
    Open(399, 0);
    Click("button_loot_boxes");
    // The button is faded but not dead: it still takes the click and answers with the reason.
    EXPECT_FLOAT_EQ(popup().yes_canvas_group->alpha, 0.2f);
    Click("yes_button");
    ASSERT_EQ(popup().curr_popup_context, popup_context::message);
    EXPECT_EQ(popup().body_text->text, "Not enough Rolls " + kRoll + "!");
    EXPECT_EQ(Prefs().GetInt("total_hoard"), 399);
    // Opened from the resume screen, OKAY only closes.
    Key(hw::UiKey::Submit);
    EXPECT_FALSE(popup().IsShowing());
    EXPECT_EQ(Leaving(), "");
}

// A box bought while purchases cannot be saved (an unwritable data folder) costs nothing and
// the player is told so, not that the rolls are lacking.
TEST_F(ShopScene, APurchaseThatCannotBeSavedSpendsNothingAndSaysSo) {
    Open(400, 0);
    // A directory standing where the journal's temporary file should go makes the write fail
    // whatever rights the user running the test has.
    std::filesystem::create_directories(hw::atomic_temp_path(ShopPurchase::JournalPath()));
    // Starts after Open, so the scene's own loading lines are not counted and the refusal can be
    // held to exactly one line.
    hw::log::Capture logs;
    OpenOneBox();
    ASSERT_EQ(popup().curr_popup_context, popup_context::message);
    EXPECT_EQ(popup().body_text->text, "Your purchase could not be saved, so nothing was spent.");
    EXPECT_EQ(Prefs().GetInt("total_hoard"), 400);
    EXPECT_EQ(logs.count("could not be recorded"), 1u);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(ShopScene, ExactlyFourHundredRollsBuyOneBox) {
    Open(400, 0);
    OpenOneBox();
    // The price is taken at the tap, before the item's picture is ready or the buttons appear.
    EXPECT_EQ(Prefs().GetInt("total_hoard"), 0);
    EXPECT_EQ(shop().text_rolls_collected->text, "0");
    EXPECT_EQ(shop().text_loot_boxes->text, "OPEN MYSTERY BOXES");
    // What was won is not fixed by the test, so the item is read from the popup's own tile and
    // then looked up among the unlocked ones.
    UpgradeNib* won = popup().loot_nib;
    ASSERT_FALSE(won->BaseKey().empty());
    EXPECT_TRUE(SkinsControl::IsUnlocked(won->BaseKey(), won->VariantId()));
    // A second tap opens nothing more.
    Click("box_to_tap");
    EXPECT_EQ(Prefs().GetInt("total_hoard"), 0);
    ASSERT_TRUE(Idle());
    harness->seconds(0.6);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the colour and name after it vary with the item won.
    EXPECT_EQ(popup().text_header->text.rfind("Unlocked: <color=#", 0), 0u)
        << popup().text_header->text;
    ASSERT_TRUE(popup().yes_no_buttons->active_self());
    EXPECT_EQ(popup().text_yes->text, "OPEN ANOTHER\n(400" + kRoll + ")");
    // Nothing is left after the first box, so the offer of another is faded and pressing it gives
    // the message.
    EXPECT_FLOAT_EQ(popup().yes_canvas_group->alpha, 0.2f);
    Click("yes_button");
    ASSERT_EQ(popup().curr_popup_context, popup_context::message);
    EXPECT_EQ(popup().body_text->text, "Not enough Rolls " + kRoll + "!");
}

TEST_F(ShopScene, EverythingOwnedGivesAMessageNotABox) {
    Open(1200, 0);
    // Cuts the loot list down to one entry that the player already owns, which the ASSERT below
    // confirms. The 1200 rolls would pay for three boxes, so the balance cannot be the reason for
    // the refusal.
    SkinsControl::SetLootListReader(
        [] { return std::string("[Hair]\nhair-karen, variant 0, Common\n"); });
    SkinsControl::LoadAllLootEntries();
    ASSERT_TRUE(SkinsControl::EverythingUnlocked());
    Click("button_loot_boxes");
    EXPECT_FLOAT_EQ(popup().yes_canvas_group->alpha, 0.2f);
    Click("yes_button");
    ASSERT_EQ(popup().curr_popup_context, popup_context::message);
    EXPECT_EQ(popup().body_text->text, "Nothing else to unlock at this time - you've got it all!");
    EXPECT_EQ(Prefs().GetInt("total_hoard"), 1200);
}

// The equip button on a locked tile offers the instant unlock at its rarity's price.
TEST_F(ShopScene, InstantUnlockByRarityPrice) {
    struct Case {
        const char* button;
        const char* key;
        int variant;
        int gold;
        int cost;
        bool unlocks;
    };
    // The variants cost 15, 20, 25 and 40 golden rolls. Rows that unlock hold exactly the price,
    // and the two that fail are one short.
    const Case cases[] = {
        {"button_hair", "hair-dylan", 0, 15, 15, true},
        {"button_hair", "hair-dylan", 1, 19, 20, false},
        {"button_hair", "hair-dylan", 1, 20, 20, true},
        {"button_hair", "hair-dylan", 2, 25, 25, true},
        {"button_hair", "hair-dylan", 3, 39, 40, false},
        {"button_hair", "hair-dylan", 3, 40, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + " with " + std::to_string(c.gold));
        Open(0, c.gold);
        ASSERT_TRUE(OpenCategory(c.button));
        // The item is picked without a tile, so its locked state is set by hand next, and the
        // equip button is then refreshed to show it.
        shop().OnNibClicked(nullptr, c.key, c.variant);
        shop().selected_isLocked = true;
        shop().RefreshEquipButtonState();
        EXPECT_EQ(shop().text_equip->text, "UNLOCK");
        Click("button_equip");
        ASSERT_EQ(popup().curr_popup_context, popup_context::direct_unlock);
        // Before the price is known the accept does nothing.
        popup().PressInstantUnlockAccept();
        EXPECT_EQ(popup().curr_popup_context, popup_context::direct_unlock);
        // The price comes from the item's data, which arrives some frames later; cost and caption
        // mean nothing before this flag is set.
        ASSERT_TRUE(harness->run_until([&] { return popup().can_unlock_now; }, 10.0));
        EXPECT_EQ(popup().instant_unlock_cost, c.cost);
        EXPECT_EQ(popup().text_yes_on_instant_unlock->text,
                  "UNLOCK NOW\n(" + std::to_string(c.cost) + kGold + ")");
        // Too low a balance fades the button to 0.25, yet it still takes the click, so the player
        // gets a message instead of silence.
        EXPECT_FLOAT_EQ(popup().direct_unlock_canvas_group->alpha, c.unlocks ? 1.0f : 0.25f);
        Click("accept_button");
        EXPECT_EQ(SkinsControl::IsUnlocked(c.key, c.variant), c.unlocks);
        // Paid exactly or not at all: 20 at a cost of 20 leaves 0, while 19 at a cost of 20 stays
        // 19.
        EXPECT_EQ(Prefs().GetInt("total_hoard_gold"), c.unlocks ? c.gold - c.cost : c.gold);
        if (c.unlocks) {
            EXPECT_EQ(popup().curr_popup_context, popup_context::direct_unlock_success);
            // The okay button appears only some time after the unlock succeeds.
            harness->seconds(0.7);
            EXPECT_TRUE(popup().okay_button->active_self());
            // The shop behind the popup has followed: the same button now offers to equip the
            // item.
            EXPECT_EQ(shop().text_equip->text, "EQUIP");
        } else {
            EXPECT_EQ(popup().body_text->text, "Not enough Golden Rolls " + kGold + "!");
        }
    }
}

TEST_F(ShopScene, InstantUnlockOfAMultiUnlockLineGivesTheWholeLine) {
    Open(0, 100);
    ASSERT_TRUE(OpenCategory("button_outfit"));
    // Must be locked beforehand, or finding it unlocked at the end would prove nothing.
    ASSERT_FALSE(SkinsControl::IsUnlocked("body-granny", 2));
    popup().ShowDirectUnlockPopup(1, "body-granny", 1, "Bodies");
    ASSERT_TRUE(harness->run_until([&] { return popup().can_unlock_now; }, 10.0));
    // One price covers the whole line, so 100 - 20 leaves 80 although two variants are given.
    // Variant 3 is not part of this line and stays locked.
    EXPECT_EQ(popup().instant_unlock_cost, 20);
    popup().PressInstantUnlockAccept();
    EXPECT_TRUE(SkinsControl::IsUnlocked("body-granny", 1));
    EXPECT_TRUE(SkinsControl::IsUnlocked("body-granny", 2));
    EXPECT_FALSE(SkinsControl::IsUnlocked("body-granny", 3));
    EXPECT_EQ(Prefs().GetInt("total_hoard_gold"), 80);
}

TEST_F(ShopScene, GoldenRollsTextShowsTheInformationPage) {
    Open(0, 3);
    Click("golden_rolls");
    ASSERT_EQ(popup().curr_popup_context, popup_context::direct_unlock);
    // This page explains instead of selling, so it has two sample tiles and a CLOSE button but no
    // yes button.
    EXPECT_TRUE(popup().direct_unlock_2nibs->active_self());
    EXPECT_FALSE(popup().yes_button->game_object().active_self());
    EXPECT_EQ(popup().text_no->text, "CLOSE");
    EXPECT_EQ(popup().instant_unlock_nib_B->BaseKey(), "body-tp-samurai");
    EXPECT_EQ(popup().instant_unlock_nib_C->BaseKey(), "mouth-tp-respirator-fire");
    Key(hw::UiKey::Cancel);
    EXPECT_FALSE(popup().IsShowing());
}

TEST_F(ShopScene, EquipWritesTheLoadoutAndTheNextLevelWearsIt) {
    hw::QuickSoundAssets quick;
    Open(0, 0);
    // Comes after Open so that the real level takes the place of the empty scene registered there;
    // the end of this test needs an actual player.
    RegisterGameScenes();
    SkinsControl::UnlockEquipmentSpecificVariant("body-army", 1);
    ASSERT_TRUE(OpenCategory("button_outfit"));
    shop().OnNibClicked(nullptr, "body-army", 1);
    Click("button_equip");
    EXPECT_EQ(Prefs().GetString("body"), "body-army");
    EXPECT_EQ(Prefs().GetInt("body_variant"), 1);
    EXPECT_EQ(shop().player_model->_lastBody, "body-army");
    // Saved at once: a restart reads it.
    hw::PlayerPrefs reread(Prefs().file());
    EXPECT_EQ(reread.GetString("body"), "body-army");
    // Back from the list to the resume screen, where the button that starts the level is.
    Key(hw::UiKey::Cancel);
    Click("button_begin");
    // Two waits, because the controller exists before the player it creates; the model can be
    // looked at only after the second.
    ASSERT_TRUE(harness->run_until([] { return GameController::Instance != nullptr; }, 5.0));
    ASSERT_TRUE(harness->run_until(
        [] { return GameController::Instance->player_humanoid != nullptr; }, 10.0));
    auto* model =
        GameController::Instance->player_humanoid->game_object().get_component<HumanModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->_lastBody, "body-army");
    EXPECT_EQ(model->_lastBodyVariant, 1);
}

TEST_F(ShopScene, BackKeepsEachListsScrollForTheProcess) {
    Open(0, 0);
    ASSERT_TRUE(OpenCategory("button_mouth"));
    UpgradeScroller& scroller = *shop().scroller;
    // Moves the strip directly instead of dragging it. Negative x shifts it to the left, towards
    // later tiles, and the frames after it let the scroller put the right tiles in view.
    scroller.scrollerRect->anchored_position.x = -700;
    harness->frames(2);
    ASSERT_TRUE(Idle());
    // A group tile in view opens its variants.
    UpgradeNib* group = nullptr;
    for (auto& [i, nib] : scroller._nibInstances)
        if (nib->VariantId() < 0 && i >= 4) group = nib;
    ASSERT_NE(group, nullptr);
    const std::string key = group->BaseKey();
    group->OnTap();
    EXPECT_EQ(shop().curr_shop_context, shop_context::variant_list);
    // A variant list starts at its beginning and does not take over the -700 of the list it was
    // opened from.
    EXPECT_FLOAT_EQ(scroller.GetCurrentScrollPos().x, 0.0f);
    Click("button_back");
    EXPECT_EQ(shop().curr_shop_context, shop_context::category_list);
    EXPECT_FLOAT_EQ(scroller.GetCurrentScrollPos().x, -700.0f);
    Key(hw::UiKey::Cancel);
    EXPECT_EQ(shop().curr_shop_context, shop_context::resume_screen);
    EXPECT_TRUE(shop().widget_upgrade_buttons->active_self());
    ASSERT_TRUE(OpenCategory("button_mouth"));
    EXPECT_FLOAT_EQ(scroller.GetCurrentScrollPos().x, -700.0f);
    // Another shop visit in the same run keeps it too.
    Open(0, 0);
    ASSERT_TRUE(OpenCategory("button_mouth"));
    // Fetched through the shop again, because the reference taken above belongs to the scene that
    // the second Open replaced. The place itself outlives the harness.
    EXPECT_FLOAT_EQ(shop().scroller->GetCurrentScrollPos().x, -700.0f);
}

// Flicking through the 34 mouths: only the tiles near the window exist, and every picture a
// tile holds was made for the item it shows now.
TEST_F(ShopScene, TilesAreRecycledAndKeepOnlyTheirOwnPictures) {
    Open(0, 0);
    ASSERT_TRUE(OpenCategory("button_mouth"));
    UpgradeScroller& s = *shop().scroller;
    ASSERT_EQ(s.keys.size(), 34u);
    const int window = static_cast<int>(std::ceil(s.maskRect->size().x / s.nibWidth));
    // The tiles that fill the window, the spare ones on both sides, and one more for a tile cut by
    // the edge. A 1000 wide window with 200 wide tiles and a buffer of 2 allows 5 + 4 + 1 = 10.
    const size_t most = static_cast<size_t>(window + 2 * s.extraBuffer + 1);
    size_t peak = 0;
    for (int flick = 0; flick < 6; flick++) {
        // Alternates direction, so tiles leave and come back at both ends of the window.
        s._scrollVelocity = flick % 2 ? 2000.0f : -2000.0f;
        for (int f = 0; f < 40; f++) {
            harness->frames(1);
            // Checked in every frame, since a surplus could last for a single frame and be gone by
            // the end of the flick.
            peak = std::max(peak, s._nibInstances.size());
        }
    }
    s._scrollVelocity = -2000;
    harness->seconds(3.0);
    EXPECT_LE(peak, most);
    // Making each of the 34 tiles anew on all six flicks would come to 204; reuse has to stay
    // below that.
    EXPECT_LT(s.nibs_created(), 34 * 6);
    ASSERT_TRUE(Idle());
    harness->frames(2);
    int with_picture = 0;
    for (auto& [i, nib] : s._nibInstances) {
        // A reused tile must have taken on the item of its new index and not kept the one it
        // showed before.
        EXPECT_EQ(nib->BaseKey(), s.keys[static_cast<size_t>(i)].base_prefab);
        with_picture += nib->_generatedSprite != nullptr;
    }
    EXPECT_EQ(with_picture, static_cast<int>(s._nibInstances.size()));
    // Category icons hold six; nothing else is left over from tiles gone by.
    EXPECT_EQ(ItemPicture::live_count(), with_picture + 6);

    // A tile asked twice before its first answer shows only the newer one.
    UpgradeNib* nib = s._nibInstances.begin()->second;
    // Two requests in a row for the same tile. The live count below must not grow, so the picture
    // of the outdated request may not linger.
    nib->LoadMetadataAndDisplay(nullptr);
    nib->LoadMetadataAndDisplay(nullptr);
    ASSERT_TRUE(Idle());
    EXPECT_NE(nib->_generatedSprite, nullptr);
    EXPECT_EQ(ItemPicture::live_count(), with_picture + 6);
}

TEST_F(ShopScene, ShortListStaysPutAndFlicksAreCapped) {
    Open(0, 0);
    ASSERT_TRUE(OpenCategory("button_cart"));
    UpgradeScroller& s = *shop().scroller;
    s.scrollerRect->anchored_position.x = -300;
    // This list is shorter than the window, so one frame is enough for the scroller to pull the
    // strip back to 0.
    harness->frames(1);
    EXPECT_FLOAT_EQ(s.GetCurrentScrollPos().x, 0.0f);
    Key(hw::UiKey::Cancel);
    ASSERT_TRUE(OpenCategory("button_eyes"));
    hw::PointerEvent e;
    e.scroll = {0, -10};
    s.on_scroll(e);
    // A wheel step this large is held at the limit of 2000, with the sign giving the direction.
    EXPECT_FLOAT_EQ(s._scrollVelocity, -2000.0f);
    harness->frames(1);
    EXPECT_LT(s._scrollVelocity, 2000.0f * 0.99f);
}

TEST_F(ShopScene, KeyboardReachesTheTilesAndEquips) {
    Open(0, 0);
    // Unlocked before the list opens, so the list is built with an owned item to equip.
    SkinsControl::UnlockEquipmentSpecificVariant("eyes-dylan", 0);
    ASSERT_TRUE(OpenCategory("button_eyes"));
    // Focus the equipped tile, then walk right to the next owned one and equip it.
    UpgradeNib* second = shop().scroller->_nibInstances.at(1);
    // Focus is placed on the tile directly, and Submit then acts on it as a tap would.
    hw::Ui::events().set_focus(second->game_object().get_component<hw::Button>());
    Key(hw::UiKey::Submit);
    EXPECT_TRUE(shop().IsSelected(second->BaseKey(), second->VariantId()));
    shop().PressEquip();
    EXPECT_EQ(Prefs().GetString("eyes"), second->BaseKey());
    Key(hw::UiKey::Cancel);
    EXPECT_EQ(shop().curr_shop_context, shop_context::resume_screen);
}

// Keys only: the list follows the focus along the tiles, Escape walks back, Enter goes on.
TEST_F(ShopScene, ArrowsWalkTheListAndTheStripFollows) {
    Open(0, 0);
    ASSERT_TRUE(OpenCategory("button_mouth"));
    UpgradeScroller& s = *shop().scroller;
    // Opening a list puts the focus on its first tile, so the arrows work without a pointer.
    EXPECT_EQ(hw::Ui::events().focused(),
              s._nibInstances.at(0)->game_object().get_component<hw::Button>());
    for (int i = 0; i < 14; i++) Key(hw::UiKey::Right);
    // Stays -1 if no live tile has the focus, which then fails the check below.
    int focused = -1;
    for (auto& [i, nib] : s._nibInstances)
        if (hw::Ui::events().focused() == nib->game_object().get_component<hw::Button>())
            focused = i;
    EXPECT_GE(focused, 10);
    const float x = s.GetCurrentScrollPos().x;
    // The right edge of the focused tile, moved by the scroll, must lie inside the window. With
    // 200 wide tiles, index 14 ends at 3000, so a 1000 wide window needs a scroll of -2000 or
    // less; the half unit is for rounding.
    EXPECT_LE(s.nibWidth * static_cast<float>(focused + 1) + x, s.maskRect->size().x + 0.5f);
    EXPECT_LT(x, 0.0f);
    Key(hw::UiKey::Cancel);
    EXPECT_EQ(shop().curr_shop_context, shop_context::resume_screen);
    // Leaving the list hands the focus to the begin button, so Enter alone carries on to the
    // level.
    EXPECT_EQ(hw::Ui::events().focused(), shop().begin_button);
    Key(hw::UiKey::Submit);
    EXPECT_EQ(Leaving(), "4-MainGame");
}

TEST_F(ShopScene, RenameStoresTheName) {
    Open(0, 0);
    Click("button_rename");
    EXPECT_TRUE(shop().rename_field->game_object().active_self());
    EXPECT_EQ(shop().rename_field->text(), "Dot");
    // Typed text comes as a key press that carries characters. It is added after the current name,
    // so "Dot" and "ty" make "Dotty".
    hw::Ui::events().push({{}, {hw::UiKeyPress::typed("ty")}});
    harness->frames(1);
    // Submit stores the name, updates the caption and hides the field again.
    Key(hw::UiKey::Submit);
    EXPECT_EQ(Prefs().GetString("name"), "Dotty");
    EXPECT_EQ(shop().character_name_text->text, "Dotty");
    EXPECT_FALSE(shop().rename_field->game_object().active_self());
}

}  // namespace
