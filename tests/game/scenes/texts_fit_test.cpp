/*
 * Walks the game's screens headless, once for each language in the settings list, and gathers the
 * texts that do not fit their widgets. The tests only steer: they load scenes, press buttons
 * through the controllers' instances and let frames pass, while a shared helper measures whatever
 * the live scene shows at that moment. Findings are tagged with language and screen and pile up in
 * one list per test, which must be empty at the end, so one run reports many overflows at once. A
 * failed steering step is an ASSERT: it leaves the test on the spot, and what was gathered until
 * then is not printed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/consent/popup_control.h"
#include "game/consent/rate_app_control.h"
#include "game/frontend/intro_control.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/settings_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/instructions_ctr.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "game/shop/playerselectcontrol.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_popup_control.h"
#include "support/level_scene.h"

namespace {

// The width of the narrowest screen shape the game is drawn for (a 1440 x 1000 tablet), in
// canvas units: the canvas is 1080 high.
constexpr float kNarrowestScreenWidth = 1080.0f * 1440.0f / 1000.0f;

// The texts shown on screen that spill out of their widget: wider than it or than the narrowest
// screen, or wrapped onto more lines than its height holds. One line taller than its box is how
// a widget is drawn in English.
std::vector<std::string> Overflowing(const hw::Scene& scene, const std::string& where) {
    std::vector<std::string> out;
    // A depth-first walk with its own stack. The pointers are borrowed from the scene, which
    // nothing in the loop changes. The last root is visited first, so findings do not come in
    // scene order.
    std::vector<const hw::GameObject*> open;
    for (const auto& root : scene.roots()) open.push_back(root.get());
    while (!open.empty()) {
        const hw::GameObject* o = open.back();
        open.pop_back();
        // Skipped before its children are pushed, so a hidden window drops out with everything
        // beneath it and only what is on show gets measured.
        if (!o->active_in_hierarchy()) continue;
        for (const auto& child : o->children()) open.push_back(child.get());
        const hw::Text* t = o->get_component<hw::Text>();
        if (!t || t->text.empty() || !o->get_component<hw::RectTransform>()) continue;
        const glm::vec2 box = hw::placement_of(*o).local.size();
        const hw::TextMeasure m = t->measure();
        // The narrower of box and screen counts, with one unit of slack for rounding. The screen
        // limit is 1080 * 1440 / 1000 = 1555.2, so a 1600 wide text in an 1800 wide box is still
        // reported.
        const bool too_wide = m.width > std::min(box.x, kNarrowestScreenWidth) + 1.0f;
        // A single line may stand taller than its box, but wrapped text may not: one line of 40 in
        // a box of 30 passes, two lines of 80 in a box of 60 do not.
        const bool too_tall = m.line_count > 1 && m.height > box.y + 1.0f;
        if (too_wide || too_tall)
            out.push_back(where + " " + o->name() + " \"" + t->text + "\" " +
                          std::to_string(m.width) + "x" + std::to_string(m.height) + " in " +
                          std::to_string(box.x) + "x" + std::to_string(box.y));
    }
    return out;
}

}  // namespace

// Every screen of the menu side in every language: no text spills out of its widget.
TEST(TextsFit, FrontEndScreensInEveryLanguage) {
    std::vector<std::string> overflowing;
    for (std::string_view lang : SettingsControl::kLanguages) {
        const std::string l(lang);
        // Statics outlive a harness, so they are cleared before the next language's harness is
        // built; otherwise one language would start from the state the last one left.
        ResetLevelStatics();
        LaunchOptions::Reset();
        hw::QuickSoundAssets quick_sounds;
        hw::Harness harness;
        // Stored before the first scene is loaded, so every scene below is built with this
        // language already chosen.
        hw::PlayerPrefs::Instance().SetString("lang", l);
        hw::PlayerPrefs::Instance().SetInt("detect_language_initial2", 1);
        RegisterGameScenes();
        // Measures without running a frame. The intro slides need this, because a frame could let
        // the typing go on and replace the text just put in by hand.
        auto check_now = [&](const std::string& where) {
            for (std::string& s : Overflowing(harness.scene(), l + " " + where))
                overflowing.push_back(std::move(s));
        };
        // Two frames pass first, so that what a press has changed is on screen and laid out before
        // it is measured.
        auto check = [&](const std::string& where) {
            harness.frames(2);
            check_now(where);
        };
        // Each slide's caption as it stands once typed out, at the size its sentence was given.
        ASSERT_TRUE(harness.load("99-Intro"));
        harness.seconds(1.0);
        check("intro title card");
        hw::Text* caption = IntroControl::Instance->main_text;
        ASSERT_NE(caption, nullptr);
        for (int slide = 0; slide < 6; slide++) {
            const std::string full = TranslationControl::TranslateIntro(
                IntroControl::intro_texts[static_cast<size_t>(slide)]);
            // Waits on the sentence the font size was worked out for, not on the visible text,
            // which is still being typed at that point. The comparison is exact, so the
            // translation here must match the one the intro uses.
            ASSERT_TRUE(harness.run_until([&] { return caption->size_for == full; }, 40.0))
                << l << " intro slide " << slide;
            // Puts the whole sentence in at once instead of waiting for the typing; the size
            // already belongs to it.
            caption->text = full;
            check_now("intro slide " + std::to_string(slide));
        }
        ASSERT_TRUE(harness.load("1-Menu"));
        harness.seconds(1.0);
        check("menu");
        // Taken only after the menu has loaded, since the instance belongs to that scene.
        SettingsControl& settings = *SettingsControl::Instance;
        settings.OpenSettings();
        check("settings");
        settings.PressLanguage();
        check("settings language");
        // The language page is left before the key bindings are opened, so each page is measured
        // on its own.
        settings.PressBack();
        settings.PressKeyBindings();
        check("settings keys");
        settings.PressCloseSettings();
        settings.ShowPopupDebug();
        check("settings debug");
        ASSERT_TRUE(harness.load("2-Characterselect"));
        harness.seconds(1.0);
        for (int i = 0; i < 6; i++) {
            // The first character is already up after loading, so pass 0 presses nothing and each
            // later pass moves one on.
            if (i > 0) playerselectcontrol::Instance->press_character_change(1);
            check("character " + std::to_string(i));
        }
        ASSERT_TRUE(harness.load("3-Instructions"));
        harness.seconds(1.0);
        // The last page is included: page 0 shows after loading, and kLastPage presses lead
        // through the rest.
        for (int page = 0; page <= instructions_ctr::kLastPage; page++) {
            if (page > 0) instructions_ctr::Instance->press_being();
            check("how-to-play " + std::to_string(page));
        }
        // The character and both balances are stored before the shop loads, so it opens with them
        // in place.
        hw::PlayerPrefs::Instance().SetInt("created_character", 1);
        hw::PlayerPrefs::Instance().SetInt("total_hoard", 5000);
        hw::PlayerPrefs::Instance().SetInt("total_hoard_gold", 50);
        ASSERT_TRUE(harness.load("5-Shop"));
        harness.seconds(1.0);
        check("shop");
        ShopControl& shop = *ShopControl::Instance;
        shop.PressUpgrade("outfit");
        harness.seconds(1.0);
        check("shop outfits");
        shop.PressBack();
        shop.ClickGoldenRollsText();
        harness.seconds(1.0);
        check("instant unlock");
        ShopPopupControl& popups = *ShopPopupControl::Instance;
        // The instant unlock window has to go before the loot box window is asked for.
        popups.PressBackKey();
        popups.PressOpenLootBox();
        harness.seconds(1.0);
        check("loot box");
        // The message is passed through the translation first, so the length measured is the one
        // this language really has.
        popups.ShowMessage(TranslationControl::TranslateShop(
                               "Nothing else to unlock at this time - you've got it all!"),
                           nullptr);
        check("shop message");
    }
    // Leaves clean statics for the tests that run after this one in the same process.
    ResetLevelStatics();
    LaunchOptions::Reset();
    EXPECT_TRUE(overflowing.empty()) << ::testing::PrintToString(overflowing);
}

// The level's screens in every language: store splash, lore page, challenger teaser and reveal,
// boss intro, the HUD in play, "Store Closed!", the tally, and the popups over a level.
TEST(TextsFit, LevelScreensInEveryLanguage) {
    std::vector<std::string> overflowing;
    for (std::string_view lang : SettingsControl::kLanguages)
        for (int level : {1, 2, 3, 4}) {
            const std::string where = std::string(lang) + " level " + std::to_string(level);
            level_test::LevelScene s(level);
            // The language goes in once the level's harness exists, and before UntilIntro lets the
            // level run up to its first screen.
            hw::PlayerPrefs::Instance().SetString("lang", std::string(lang));
            auto check = [&](const std::string& screen) {
                s.harness->frames(2);
                for (std::string& o : Overflowing(s.harness->scene(), where + " " + screen))
                    overflowing.push_back(std::move(o));
            };
            ASSERT_TRUE(s.UntilIntro());
            s.harness->seconds(1.1);
            // Steps through the screens before the store splash, whose number depends on the
            // level. The context is tested before the press, so the loop stops with the splash
            // still up and the press after it starts play.
            for (int screens = 0; screens < 4; screens++) {
                check("intro screen " + std::to_string(screens));
                if (s.gui().curr_begin_button_context == begin_button_context::store_intro) break;
                // The result is not asserted: after two seconds the press is made anyway, and a
                // level that stays stuck shows up in UntilRunning.
                s.harness->run_until([&] { return s.gui().can_click_begin_button; }, 2.0);
                s.gc().PressBeginGameplay();
                s.harness->seconds(1.1);
            }
            s.harness->run_until([&] { return s.gui().can_click_begin_button; }, 2.0);
            s.gc().PressBeginGameplay();
            // Only level 3 is made to wait for a boss intro; the other levels go straight on to
            // running.
            if (level == 3) {
                ASSERT_TRUE(s.harness->run_until(
                    [&] { return GUIController::IsActive(s.gui().boss_intro_text_parent); }, 15.0));
                s.harness->seconds(2.0);
                check("boss intro");
            }
            ASSERT_TRUE(s.UntilRunning(20.0));
            // Brings up the cart-full notice, so the HUD is measured with that text showing too.
            s.gui().ShowCartFull();
            check("hud");
            // The count is set by hand before time runs out, so the round can end without being
            // played. Level 4 gets 10 instead of the shared requirement.
            s.gc().collected_this_level = level == 4 ? 10 : GameController::collect_required;
            s.gc().TimeUp();
            s.harness->seconds(1.0);
            check("store closed");
            ASSERT_TRUE(
                s.harness->run_until([&] { return s.gc().can_press_round_end_buttons; }, 10.0));
            check("tally");
            // The popups are measured over level 1 only, which is once per language rather than
            // four times.
            if (level != 1) continue;
            PopupControl& popup = *PopupControl::Instance;
            popup.ShowAgeGateWindow();
            check("age question");
            popup.ActuallyShowTermsAndConditions();
            check("terms update");
            popup.ShowDebugModeUnavailable(nullptr);
            check("debug refusal");
            // Takes the refusal down before the rating window comes up, so it does not stay among
            // the texts measured there.
            popup.HideProcessingResultMessage();
            RateAppControl::Instance->ShowRatingWindowPt1();
            check("rating stars");
            RateAppControl::Instance->ShowRatingWindowPt2();
            check("rating review");
        }
    EXPECT_TRUE(overflowing.empty()) << ::testing::PrintToString(overflowing);
}
