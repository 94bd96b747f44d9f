#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_loader.h"
#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/platform/open_url.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/consent/popup_control.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/fast_start.h"
#include "game/frontend/intro_control.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/perfect_sync_scroll_text.h"
#include "game/frontend/transitions_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/instructions_ctr.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "game/shop/playerselectcontrol.h"
#include "game/shop/shop_control.h"

namespace {

// One launch of the game on a device, from its data folder: the start-up, then the first scene.
class Launch {
public:
    explicit Launch(bool touch, std::filesystem::path data_dir = {}) {
        ResetLevelStatics();
        LaunchOptions::Reset();
        LaunchOptions::Current().touch = touch;
        harness = std::make_unique<hw::Harness>(std::move(data_dir));
        RegisterGameScenes();
        FastStart::Launch();
        first_scene = StartupSceneName();
        loaded = harness->load(first_scene);
    }
    ~Launch() {
        harness.reset();
        ResetLevelStatics();
        LaunchOptions::Reset();
    }

    std::string scene() const { return hw::engine().scene().name(); }
    // Frames until the named scene is up; false after the time limit.
    bool Until(const std::string& name, double limit = 3.0) {
        return harness->run_until([&] { return scene() == name; }, limit);
    }
    // The game time a press takes to reach the next scene.
    double SecondsUntilNext(const std::string& name) {
        const double start = hw::engine().time();
        if (!Until(name, 5.0)) return -1;
        return hw::engine().time() - start;
    }
    hw::PlayerPrefs& prefs() const { return hw::PlayerPrefs::Instance(); }

    hw::QuickSoundAssets quick_sounds;
    std::unique_ptr<hw::Harness> harness;
    std::string first_scene;
    bool loaded = false;
};

void PressThroughInstructions(Launch& l) {
    l.harness->frames(1);
    for (int page = 0; page <= instructions_ctr::kLastPage; page++) {
        ASSERT_TRUE(instructions_ctr::Instance);
        instructions_ctr::Instance->press_being();
        l.harness->frames(1);
    }
}

}  // namespace

// A computer's first launch shows the intro, the skip goes to the menu, the menu to the
// character select; a character goes through the how-to-play pages into level 1; the next
// launch opens the menu.
TEST(FrontEndFlow, FirstLaunchOnAComputerThroughTheIntroToLevelOneThenTheMenu) {
    hw::TempDir folder;
    const std::filesystem::path data = folder.path();
    {
        Launch l(false, data);
        ASSERT_TRUE(l.loaded);
        EXPECT_EQ(l.first_scene, "99-Intro");
        EXPECT_EQ(l.prefs().GetInt("seen_first_intro"), 1);
        EXPECT_EQ(l.prefs().GetInt("auto_roll_collection", -1), 0);
        EXPECT_EQ(l.prefs().GetInt("vibrations", -1), 0);
        EXPECT_EQ(l.prefs().GetInt("show_key_bindings", -1), 1);
        EXPECT_EQ(l.prefs().GetInt("draw_line_to_cashier", -1), 1);
        l.harness->seconds(IntroControl::kTitleCardSeconds + 1.0);
        ASSERT_TRUE(IntroControl::Instance);
        IntroControl::Instance->PressSkip();
        IntroControl::Instance->PressSkip();
        EXPECT_TRUE(l.Until("1-Menu"));
        l.harness->frames(1);
        ASSERT_TRUE(MenuController::Instance);
        MenuController::Instance->PressPlayNow();
        EXPECT_TRUE(l.Until("2-Characterselect"));
    }
    {
        // The second launch: no intro again, and no character yet.
        Launch l(false, data);
        EXPECT_EQ(l.first_scene, "2-Characterselect");
        l.harness->frames(2);
        ASSERT_TRUE(playerselectcontrol::Instance);
        playerselectcontrol::Instance->press_character_change(1);
        const std::string name = playerselectcontrol::Instance->chosen_name;
        EXPECT_FALSE(name.empty());
        playerselectcontrol::Instance->PressAccept();
        ASSERT_TRUE(l.Until("3-Instructions"));
        EXPECT_EQ(l.prefs().GetInt("created_character"), 1);
        EXPECT_EQ(l.prefs().GetString("name"), name);
        EXPECT_EQ(l.prefs().GetString("cart"), "cart-ol reliable");
        for (const char* key : {"cart-ol reliable", "emote-stationary", "hair-none"})
            EXPECT_TRUE(SkinsControl::IsUnlocked(key, 0)) << key;
        PressThroughInstructions(l);
        EXPECT_TRUE(l.Until("4-MainGame"));
    }
    Launch third(false, data);
    EXPECT_EQ(third.first_scene, "1-Menu");
}

TEST(FrontEndFlow, FirstLaunchOnTouchGoesStraightToTheCharacterSelect) {
    Launch l(true);
    EXPECT_EQ(l.first_scene, "2-Characterselect");
    EXPECT_EQ(l.prefs().GetInt("seen_first_intro"), 0);
    EXPECT_EQ(l.prefs().GetInt("auto_roll_collection", -1), 1);
    EXPECT_EQ(l.prefs().GetInt("vibrations", -1), 1);
    EXPECT_FALSE(l.prefs().HasKey("show_key_bindings"));
    // The menu's intro button shows the intro on touch too.
    l.prefs().SetInt("created_character", 1);
    ASSERT_TRUE(l.harness->load("1-Menu"));
    l.harness->frames(1);
    MenuController::Instance->PressViewIntro();
    EXPECT_TRUE(l.Until("99-Intro"));
}

// Every scene change and its fade length.
namespace {

// Plays the level up to its open store, closes it at once and waits for the end buttons.
void PlayToTheLevelEnd(Launch& l) {
    GameController* gc = nullptr;
    ASSERT_TRUE(l.harness->run_until(
        [&] {
            gc = GameController::Instance;
            return gc && GUIController::Instance && GUIController::Instance->can_click_begin_button;
        },
        15.0));
    gc->PressBeginGameplay();
    ASSERT_TRUE(
        l.harness->run_until([&] { return gc->curr_level_status == level_status::RUNNING; }, 9.0));
    gc->collected_this_level = gc->collect_required;
    gc->TimeUp();
    ASSERT_TRUE(l.harness->run_until([&] { return gc->can_press_round_end_buttons; }, 10.0));
}

}  // namespace

// Every row of the scene-change table, on a computer and on touch: each press reaches its scene
// after its own fade. (The intro's end is timed by TheSceneChangesOnce... below.)
TEST(FrontEndFlow, EverySceneChangeFadesForItsLength) {
    struct Row {
        const char* from;
        const char* to;
        double seconds;
        std::function<void()> press;
        std::function<void(hw::PlayerPrefs&)> before = nullptr;
        std::function<void(Launch&)> ready = nullptr;
    };
    const Row rows[] = {
        {"99-Intro", "1-Menu", 0.333, [] { IntroControl::Instance->PressSkip(); }},
        {"1-Menu", "5-Shop", 1, [] { MenuController::Instance->PressPlayNow(); },
         [](hw::PlayerPrefs& p) { p.SetInt("created_character", 1); }},
        {"1-Menu", "2-Characterselect", 1, [] { MenuController::Instance->PressPlayNow(); }},
        {"1-Menu", "99-Intro", 1, [] { MenuController::Instance->PressViewIntro(); }},
        {"2-Characterselect", "3-Instructions", 1,
         [] { playerselectcontrol::Instance->PressAccept(); }},
        {"3-Instructions", "4-MainGame", 2, [] { instructions_ctr::Instance->BeginGame(); }},
        {"4-MainGame", "5-Shop", 2, [] { GameController::Instance->press_next_level(); }, nullptr,
         PlayToTheLevelEnd},
        {"4-MainGame", "1-Menu", 2, [] { GameController::Instance->PressMenuButton(); }, nullptr,
         PlayToTheLevelEnd},
        {"5-Shop", "1-Menu", 1, [] { ShopControl::Instance->PressMenu(); }},
        {"5-Shop", "3-Instructions", 2, [] { ShopControl::Instance->ContinueToGame(); },
         [](hw::PlayerPrefs& p) { p.SetInt("auto_roll_collection", 0); }},
        {"5-Shop", "4-MainGame", 2, [] { ShopControl::Instance->ContinueToGame(); },
         [](hw::PlayerPrefs& p) { p.SetInt("auto_roll_collection", 1); }},
    };
    for (bool touch : {false, true})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(touch ? "touch: " : "computer: ") + row.from + " -> " +
                         row.to);
            Launch l(touch);
            if (row.before) row.before(l.prefs());
            ASSERT_TRUE(l.harness->load(row.from));
            if (row.ready) {
                row.ready(l);
            } else {
                // The arrival fade lifts the curtain first.
                l.harness->seconds(0.5);
            }
            ASSERT_TRUE(TransitionsControl::Instance);
            EXPECT_FALSE(TransitionsControl::Instance->fading());
            row.press();
            const double took = l.SecondsUntilNext(row.to);
            // Whole frames of 1/60 s add up to the length within rounding.
            EXPECT_GE(took, row.seconds - 1e-6);
            EXPECT_LT(took, row.seconds + 0.1);
        }
}

// When each slide's picture appeared, from the first: engine times.
std::vector<double> SlideStarts(Launch& l, size_t slides, double limit) {
    std::vector<double> starts;
    std::string shown;
    l.harness->run_until(
        [&] {
            const IntroControl* intro = IntroControl::Instance;
            if (!intro || !intro->main_img) return true;
            if (intro->main_img->sprite != shown) {
                shown = intro->main_img->sprite;
                starts.push_back(hw::engine().time());
            }
            return starts.size() == slides;
        },
        limit);
    return starts;
}

// A slide stays as long as its narration plus a second; a damaged or missing recording holds it
// ten seconds, after one line saying why.
TEST(IntroControl, NarrationSetsTheSlideLengthAndABadOneHoldsTenSeconds) {
    const std::filesystem::path recordings = hw::assets_root() / "sfx/narrate";
    Launch l(false);
    ASSERT_EQ(l.first_scene, "99-Intro");
    l.prefs().SetString("lang", "french");
    l.prefs().SetInt("detect_language_initial2", 1);
    // The quick assets' narration folder is this test's own copy.
    const std::filesystem::path narrate = hw::assets_root() / "sfx/narrate";
    for (int i : {0, 1, 2})
        std::filesystem::remove(narrate / ("narrate_" + std::to_string(i) + "_french.sfx"));
    hw::TempDir::write(narrate / "narrate_0_french.ogg", "OggS, or so it says");
    std::filesystem::copy_file(recordings / "narrate_2_french.ogg",
                               narrate / "narrate_2_french.ogg");
    const auto recording = hw::LoadClip("Assets/sfx/narrate/narrate_2_french.mp3");
    ASSERT_TRUE(recording);
    EXPECT_GT(recording->length(), 5.0);

    const std::vector<double> starts = SlideStarts(l, 4, IntroControl::kTitleCardSeconds + 40);
    ASSERT_EQ(starts.size(), 4u);
    // The load answers in the next frame, so a slide lasts a frame or two more.
    const double frame = 1.0 / 60.0;
    const double expected[] = {IntroControl::kNarrationFallbackSeconds,
                               IntroControl::kNarrationFallbackSeconds,
                               recording->length() + IntroControl::Instance->narrationExtraTime};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_GE(starts[i + 1] - starts[i], expected[i]) << i;
        EXPECT_LE(starts[i + 1] - starts[i], expected[i] + 3 * frame) << i;
    }
    const hw::log::Capture& logs = l.harness->logs();
    EXPECT_EQ(logs.count("narrate_0_french"), 1u);
    EXPECT_TRUE(logs.contains(hw::log::Level::Error,
                              "Failed to load narration at address "
                              "'Assets/sfx/narrate/narrate_0_french.mp3': "));
    EXPECT_TRUE(logs.contains("narrate_0_french.ogg is not a readable Ogg Vorbis file"));
    EXPECT_EQ(logs.count("narrate_1_french"), 1u);
    EXPECT_TRUE(logs.contains(hw::log::Level::Error,
                              "Failed to load narration at address "
                              "'Assets/sfx/narrate/narrate_1_french.mp3': no sound serves the "
                              "address Assets/sfx/narrate/narrate_1_french.mp3"));
    EXPECT_EQ(logs.count("narrate_2_french"), 0u);
}

// The scene changes once, with the fade of whichever came first: the end of the last slide
// (2 s) or the skip (0.333 s).
TEST(IntroControl, TheSceneChangesOnceWhicheverOfEndAndSkipComesFirst) {
    for (bool skip_first : {false, true}) {
        SCOPED_TRACE(skip_first ? "skip first" : "end first");
        Launch l(false);
        ASSERT_EQ(l.first_scene, "99-Intro");
        ASSERT_EQ(SlideStarts(l, 6, IntroControl::kTitleCardSeconds + 30).size(), 6u);
        IntroControl* intro = IntroControl::Instance;
        double fade = 2.0;
        if (skip_first) {
            // Late in the last slide, so that the slides end during the skip's fade.
            l.harness->seconds(intro->narrationExtraTime - 0.1);
            ASSERT_FALSE(intro->going_to_menu);
            intro->PressSkip();
            fade = TransitionsControl::standard_transition_length;
        } else {
            ASSERT_TRUE(l.harness->run_until([&] { return intro->going_to_menu; }, 5.0));
            intro->PressSkip();
        }
        const double took = l.SecondsUntilNext("1-Menu");
        EXPECT_GE(took, fade - 0.05);
        EXPECT_LT(took, fade + 0.1);
        EXPECT_EQ(l.harness->logs().count("Fading to \"1-Menu\""), 1u);
    }
}

TEST(FrontEndFlow, TransitionFadeReachesItsEndValueExactlyAndCallsBackOnce) {
    Launch l(true);
    l.harness->seconds(0.5);
    TransitionsControl& t = *TransitionsControl::Instance;
    ASSERT_TRUE(t.transition_overlay_alpha);
    int calls = 0;
    t.Fade(0.2f, 0.7f, 0.25f, [&] { calls++; });
    l.harness->seconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.transition_overlay_alpha->alpha, 0.7f);
    // A new fade stops the one running: only the second calls back.
    int first = 0, second = 0;
    t.Fade(0, 1, 1.0f, [&] { first++; });
    l.harness->frames(3);
    t.Fade(1, 0, 0.1f, [&] { second++; });
    l.harness->seconds(1.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(t.transition_overlay_alpha->alpha, 0.0f);
}

TEST(FrontEndFlow, TheCommunityButtonFollowsTheAgeAnswer) {
    struct Case {
        const char* age_gate;  // nullptr: never answered
        int min_age;
        bool popup;
        bool opens_page;
    };
    for (const Case c : {Case{nullptr, 13, false, false}, Case{"is_child", 16, true, false},
                         Case{"is_adult", 13, false, true}, Case{"something", 13, false, false}}) {
        SCOPED_TRACE(c.age_gate ? c.age_gate : "unanswered");
        Launch l(true);
        std::vector<std::string> opened;
        hw::set_url_opener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        if (c.age_gate) l.prefs().SetString("age_gate", c.age_gate);
        l.prefs().SetInt("age_gate_min_age", c.min_age);
        // Answered: the start-up age question stays away.
        l.prefs().SetInt("terms_accepted", 1);
        ASSERT_TRUE(l.harness->load("1-Menu"));
        l.harness->seconds(0.5);
        MenuController::Instance->PressCommunity();
        l.harness->frames(2);
        PopupControl* popup = PopupControl::Instance;
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->IsShowing(), c.popup);
        if (c.popup) {
            const std::string body = popup->body_text->text;
            EXPECT_NE(body.find("<b>16 or older</b>"), std::string::npos) << body;
            EXPECT_EQ(body.find("13"), std::string::npos) << body;
        }
        EXPECT_EQ(opened.size(), c.opens_page ? 1u : 0u);
        hw::set_url_opener(nullptr);
    }
}

TEST(FrontEndFlow, PagingWrapsAroundTheSixStartingCharacters) {
    Launch l(true);
    l.harness->frames(2);
    playerselectcontrol& s = *playerselectcontrol::Instance;
    EXPECT_EQ(s.curr_character, 0);
    s.press_character_change(-1);
    EXPECT_EQ(s.curr_character, 5);
    s.press_character_change(1);
    EXPECT_EQ(s.curr_character, 0);
    for (int i = 0; i < 5; i++) s.press_character_change(1);
    EXPECT_EQ(s.curr_character, 5);
    s.press_character_change(1);
    EXPECT_EQ(s.curr_character, 0);
    EXPECT_NE(l.harness->text_of("char_description")->find("<color=#"), std::string::npos);
}

// The new player's tour: six pages, "NEXT >" up to the last, "BEGIN" there; key hints only
// where the key labels are shown; the manual page alone from the shop.
TEST(FrontEndFlow, HowToPlayPages) {
    {
        Launch l(false);
        l.prefs().SetInt("show_key_bindings", 1);
        ASSERT_TRUE(l.harness->load("3-Instructions"));
        l.harness->frames(2);
        instructions_ctr& c = *instructions_ctr::Instance;
        EXPECT_EQ(*l.harness->text_of("text_header"), "HOW TO PLAY");
        for (int page = 0; page <= instructions_ctr::kLastPage; page++) {
            SCOPED_TRACE(page);
            EXPECT_EQ(c.curr_page, page);
            EXPECT_EQ(c.text_button->text, page == 5 ? "BEGIN" : "NEXT >");
            const bool hint = page == 1 || page >= 3;
            const std::string both = c.text_left->text + c.text_right->text;
            EXPECT_EQ(both.find(" on PC)</color>") != std::string::npos, hint) << both;
            if (page < 5) c.press_being();
        }
        EXPECT_EQ(l.prefs().GetInt("seen_manual_instructions"), 1);
        c.PressBack();
        EXPECT_EQ(c.curr_page, 4);
    }
    Launch l(true);
    l.prefs().SetInt("auto_roll_collection", 0);
    instructions_ctr::showing_only_manual_instructions = true;
    ASSERT_TRUE(l.harness->load("3-Instructions"));
    l.harness->frames(2);
    EXPECT_EQ(*l.harness->text_of("text_header"), "AUTOMATIC COLLECT DISABLED");
    EXPECT_EQ(instructions_ctr::Instance->curr_page, 1);
    EXPECT_EQ(instructions_ctr::Instance->text_button->text, "BEGIN");
    EXPECT_EQ(l.prefs().GetInt("seen_manual_instructions"), 1);
    // Touch shows no key labels.
    EXPECT_EQ(instructions_ctr::Instance->text_right->text.find("<color="), std::string::npos);
    instructions_ctr::Instance->press_being();
    EXPECT_TRUE(l.Until("4-MainGame"));
}

// Every language's narration address is served by a recording in the game's assets.
TEST(IntroControl, NarrationAddressesAndTyping) {
    struct Case {
        const char* lang;
        const char* address;
    };
    for (Case c : {Case{"", "Assets/sfx/narrate/narrate_2.mp3"},
                   Case{"english", "Assets/sfx/narrate/narrate_2.mp3"},
                   Case{"french", "Assets/sfx/narrate/narrate_2_french.mp3"},
                   Case{"spanish", "Assets/sfx/narrate/narrate_2_spanish.mp3"},
                   Case{"portuguese", "Assets/sfx/narrate/narrate_2_portuguese.mp3"},
                   Case{"italian", "Assets/sfx/narrate/narrate_2_italian.mp3"},
                   Case{"indonesian", "Assets/sfx/narrate/narrate_2_indonesian.mp3"},
                   Case{"vietnamese", "Assets/sfx/narrate/narrate_2_vietnamese.mp3"}}) {
        EXPECT_EQ(IntroControl::NarrationAddress(2, c.lang), c.address) << c.lang;
        for (int slide = 0; slide < 6; slide++) {
            const auto file =
                hw::resolve_audio_address(IntroControl::NarrationAddress(slide, c.lang));
            ASSERT_TRUE(file) << c.lang << slide;
            EXPECT_EQ(file->extension(), ".ogg");
        }
    }
    EXPECT_EQ(IntroControl::TypedPrefix("épicerie", 3), "épi");
    EXPECT_EQ(IntroControl::CodePoints("Tiếng Việt"), 10u);
}

// Each screen opens with the keyboard focus on its way on: Enter alone walks from the menu to
// the character select, accepts a character and turns the how-to-play pages; Escape turns them
// back.
TEST(FrontEndFlow, KeyboardAloneWalksTheScreens) {
    Launch l(false);
    l.prefs().SetInt("terms_accepted", 1);
    auto key = [&](hw::UiKey k) {
        hw::Ui::events().push({{}, {{k, {}}}});
        l.harness->frames(1);
    };
    ASSERT_TRUE(l.harness->load("1-Menu"));
    l.harness->seconds(0.5);
    key(hw::UiKey::Submit);
    ASSERT_TRUE(l.Until("2-Characterselect"));
    l.harness->seconds(0.5);
    key(hw::UiKey::Submit);
    ASSERT_TRUE(l.Until("3-Instructions"));
    l.harness->seconds(0.5);
    key(hw::UiKey::Submit);
    key(hw::UiKey::Submit);
    EXPECT_EQ(instructions_ctr::Instance->curr_page, 2);
    key(hw::UiKey::Cancel);
    EXPECT_EQ(instructions_ctr::Instance->curr_page, 1);
}

// On touch the keyboard focus is drawn only once a key or the pad is used, and a tap hides it
// again; a computer draws it from the start. Every screen that opens with a focus follows it.
TEST(FrontEndFlow, TheFocusIsDrawnAfterAKeyAndHiddenByATouch) {
    for (const char* scene : {"1-Menu", "2-Characterselect", "3-Instructions", "5-Shop"})
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::string(touch ? "touch: " : "computer: ") + scene);
            Launch l(touch);
            l.prefs().SetInt("terms_accepted", 1);
            ASSERT_TRUE(l.harness->load(scene));
            l.harness->seconds(0.5);
            hw::Selectable* focus = hw::Ui::events().focused();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->state() == hw::Selectable::State::Focused, !touch);
            if (!touch) continue;
            hw::Ui::events().push({{}, {{hw::UiKey::Down, {}}}});
            l.harness->frames(1);
            focus = hw::Ui::events().focused();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->state(), hw::Selectable::State::Focused);
            hw::Ui::events().push({{{0, {4, 4}, true, true, false, {}}}, {}});
            hw::Ui::events().push({{{0, {4, 4}, false, false, true, {}}}, {}});
            l.harness->frames(2);
            EXPECT_NE(focus->state(), hw::Selectable::State::Focused);
        }
}

// Page Down and Page Up (the right stick on a pad) page a long biography and stop at its ends;
// the arrows still move between the buttons.
TEST(FrontEndFlow, PageKeysScrollALongBiography) {
    Launch l(false);
    ASSERT_TRUE(l.harness->load("2-Characterselect"));
    // Past the opening fade, which takes the input while it covers the screen.
    l.harness->seconds(1.5);
    ASSERT_TRUE(playerselectcontrol::Instance);
    std::string story;
    for (int i = 0; i < 120; i++) story += "Chapter " + std::to_string(i) + " of a long hoard.\n";
    playerselectcontrol::Instance->char_description->text = story;
    l.harness->frames(1);
    auto* view = l.harness->scene()
                     .find_anywhere("char_description_scroll")
                     ->get_component<PerfectSyncScrollText>();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->GetMaxScrollY(), 3 * view->PageStep());
    auto key = [&](hw::UiKey k) {
        hw::Ui::events().push({{}, {{k, {}}}});
        l.harness->frames(1);
    };
    auto y = [&] { return view->scroller->anchored_position.y; };
    key(hw::UiKey::PageDown);
    EXPECT_FLOAT_EQ(y(), view->PageStep());
    for (int i = 0; i < 30; i++) key(hw::UiKey::PageDown);
    EXPECT_FLOAT_EQ(y(), view->GetMaxScrollY());
    key(hw::UiKey::PageUp);
    EXPECT_FLOAT_EQ(y(), view->GetMaxScrollY() - view->PageStep());
    const hw::Selectable* accept = hw::Ui::events().focused();
    key(hw::UiKey::Left);
    EXPECT_NE(hw::Ui::events().focused(), accept);
    EXPECT_FLOAT_EQ(y(), view->GetMaxScrollY() - view->PageStep());
    for (int i = 0; i < 30; i++) key(hw::UiKey::PageUp);
    EXPECT_EQ(y(), 0.0f);
}
