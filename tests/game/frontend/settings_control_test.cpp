#include "game/frontend/settings_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/temp_dir.h"
#include "engine/platform/window_mode.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/consent/popup_control.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/menu_music_player.h"
#include "game/frontend/volume_settings.h"
#include "game/level/key_binding_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

namespace {

class SettingsWindow : public ::testing::Test {
protected:
    void Open(const char* scene, std::filesystem::path data = {}, bool open_settings = true) {
        harness.reset();
        ResetLevelStatics();
        LaunchOptions::Reset();
        harness = std::make_unique<hw::Harness>(std::move(data));
        RegisterGameScenes();
        ASSERT_TRUE(harness->load(scene));
        harness->seconds(0.5);
        ASSERT_TRUE(SettingsControl::Instance);
        if (!open_settings) return;
        SettingsControl::Instance->OpenSettings();
        harness->frames(1);
    }
    void TearDown() override {
        harness.reset();
        ResetLevelStatics();
    }
    SettingsControl& s() { return *SettingsControl::Instance; }
    hw::PlayerPrefs& prefs() { return hw::PlayerPrefs::Instance(); }
    int SoundsPlaying() {
        int n = 0;
        for (const auto& o : harness->scene().roots())
            if (o->name() == "audio") n++;
        return n;
    }

    hw::QuickSoundAssets quick_sounds;
    std::unique_ptr<hw::Harness> harness;
};

}  // namespace

// Every toggle writes its preference at once and its line shows the new state; music stops
// and effects fall silent the moment they are switched off.
TEST_F(SettingsWindow, TogglesWriteTheirPreferencesAndTakeEffectAtOnce) {
    Open("1-Menu");
    EXPECT_TRUE(s().IsOpen());
    struct Toggle {
        void (SettingsControl::*press)();
        const char* key;
        hw::Text* SettingsControl::*text;
    };
    for (const Toggle t :
         {Toggle{&SettingsControl::PressEnableDisableMusic, "music_muted",
                 &SettingsControl::text_music},
          Toggle{&SettingsControl::PressEnableDisableSfx, "sfx_muted", &SettingsControl::text_sfx},
          Toggle{&SettingsControl::PressEnableDisableAutoRollCollection, "auto_roll_collection",
                 &SettingsControl::text_auto_roll_collection},
          Toggle{&SettingsControl::PressEnableDisableLineToCashier, "draw_line_to_cashier",
                 &SettingsControl::text_draw_line_to_cashier},
          Toggle{&SettingsControl::PressEnableDisableVibrations, "vibrations",
                 &SettingsControl::text_vibrations}}) {
        SCOPED_TRACE(t.key);
        const int before = prefs().GetInt(t.key);
        (s().*t.press)();
        EXPECT_EQ(prefs().GetInt(t.key), 1 - before);
        const std::string line = (s().*t.text)->text;
        const bool now_shown_on =
            std::string(t.key).find("muted") != std::string::npos ? before == 1 : before == 0;
        EXPECT_NE(line.find(now_shown_on ? "ENABLED" : "DISABLED"), std::string::npos) << line;
        (s().*t.press)();
        EXPECT_EQ(prefs().GetInt(t.key), before);
    }
    // Music off: the menu music's voice is muted at once, and on again.
    s().PressEnableDisableMusic();
    EXPECT_TRUE(MenuMusicPlayer::source_music().mute());
    s().PressEnableDisableMusic();
    EXPECT_FALSE(MenuMusicPlayer::source_music().mute());
    // Effects off: the preview of switching them off is not heard, nor anything after.
    harness->frames(30);
    const int sounding = SoundsPlaying();
    s().PressEnableDisableSfx();
    s().PressEnableDisableVibrations();
    EXPECT_EQ(SoundsPlaying(), sounding);
    s().PressEnableDisableSfx();
    EXPECT_EQ(SoundsPlaying(), sounding + 1);
}

// Dynamic resolution is on until switched off; its line is pressed like the others.
TEST_F(SettingsWindow, DynamicResolutionIsOnUntilSwitchedOff) {
    Open("1-Menu");
    EXPECT_NE(s().text_dynamic_resolution->text.find("ENABLED"), std::string::npos);
    ASSERT_TRUE(harness->press_button("button_dynamic_resolution"));
    EXPECT_EQ(prefs().GetInt(hw::kDynamicResolutionPreference, 1), 0);
    EXPECT_NE(s().text_dynamic_resolution->text.find("DISABLED"), std::string::npos);
    ASSERT_TRUE(harness->press_button("button_dynamic_resolution"));
    EXPECT_EQ(prefs().GetInt(hw::kDynamicResolutionPreference, 0), 1);
    EXPECT_EQ(s().text_dynamic_resolution->text.find("DISABLED"), std::string::npos);
}

TEST_F(SettingsWindow, VolumeSlidersSetTheLevelsAndMutingKeepsThem) {
    Open("1-Menu");
    s().slider_music_volume->set_value(0.25f);
    EXPECT_FLOAT_EQ(VolumeSettings::MusicLevel(), 0.25f);
    EXPECT_FLOAT_EQ(MenuMusicPlayer::source_music().volume(), MenuMusicPlayer::kVolume * 0.25f);
    s().PressEnableDisableMusic();
    EXPECT_EQ(VolumeSettings::Music(), 0.0f);
    s().PressEnableDisableMusic();
    EXPECT_FLOAT_EQ(VolumeSettings::Music(), 0.25f);
    // Muted effects come back when their slider is moved up.
    s().PressEnableDisableSfx();
    s().slider_sfx_volume->set_value(0.5f);
    EXPECT_EQ(prefs().GetInt("sfx_muted"), 0);
    EXPECT_FLOAT_EQ(VolumeSettings::Effects(), 0.5f);
}

TEST_F(SettingsWindow, LanguageLineAndTermsStatus) {
    Open("1-Menu");
    struct Case {
        const char* lang;
        const char* shown;
    };
    for (const Case c : {Case{"french", "FRANÇAIS"}, Case{"vietnamese", "TIẾNG VIỆT"},
                         Case{"klingon", "ENGLISH"}, Case{"", "ENGLISH"}}) {
        prefs().SetString("lang", c.lang);
        EXPECT_EQ(SettingsControl::GetLanguageStr(), c.shown) << c.lang;
    }
    EXPECT_EQ(SettingsControl::GetLastAcceptedTermsStr(), "N/A");
    PopupControl::terms_version = 3;
    prefs().SetString("terms_1_accept_date", "2026-01-01");
    prefs().SetString("terms_3_accept_date", "2026-12-24");
    EXPECT_EQ(SettingsControl::GetLastAcceptedTermsStr(), "3 -> 2026-12-24");
    prefs().SetInt("age_gate_min_age", 16);
    prefs().SetString("age_gate", "is_adult");
    s().OpenSettings();
    EXPECT_EQ(s().settings_top_left_text->text, "Acc T&C=3 -> 2026-12-24\nGate=16-true");
    s().PressLanguage();
    s().PressChangeLanguage("spanish");
    EXPECT_EQ(prefs().GetString("lang"), "spanish");
    EXPECT_FALSE(s().IsOpen());
}

// A screen reached without the menu takes the device's language when its settings open, once:
// later the player's own choice stands.
TEST_F(SettingsWindow, OpeningTakesTheDeviceLanguageOnce) {
    Open("3-Instructions");
    prefs().DeleteAll();
    setenv("LANGUAGE", "fr", 1);
    s().OpenSettings();
    EXPECT_EQ(prefs().GetString("lang"), "french");
    EXPECT_NE(s().text_language->text.find("FRANÇAIS"), std::string::npos);
    EXPECT_EQ(s().text_close_settings->text, "FERMER");
    setenv("LANGUAGE", "vi", 1);
    s().OpenSettings();
    unsetenv("LANGUAGE");
    EXPECT_EQ(prefs().GetString("lang"), "french");
}

// Full screen / windowed: the line shows only where there is a window to switch; a press switches
// it at once and the choice is there on the next start, which opens the window that way.
TEST_F(SettingsWindow, FullScreenSwitchesTheWindowAtOnceAndIsRemembered) {
    hw::TempDir data;
    Open("1-Menu", data.path());
    hw::GameObject* row = harness->scene().find_anywhere("button_fullscreen");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->active_in_hierarchy());

    std::vector<bool> switched;
    auto plug = [&] { hw::WindowMode::SetSwitch([&](bool on) { switched.push_back(on); }); };
    plug();
    s().OpenSettings();
    harness->frames(1);
    EXPECT_TRUE(row->active_in_hierarchy());
    EXPECT_NE(s().text_fullscreen->text.find("DISABLED"), std::string::npos);
    ASSERT_TRUE(harness->press_button("button_fullscreen"));
    EXPECT_EQ(switched, std::vector<bool>{true});
    EXPECT_NE(s().text_fullscreen->text.find("ENABLED"), std::string::npos);
    EXPECT_EQ(s().text_fullscreen->text.find("DISABLED"), std::string::npos);

    Open("1-Menu", data.path());
    EXPECT_TRUE(hw::WindowMode::Fullscreen());
    plug();
    s().OpenSettings();
    EXPECT_EQ(s().text_fullscreen->text.find("DISABLED"), std::string::npos);
    ASSERT_TRUE(harness->press_button("button_fullscreen"));
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
    EXPECT_FALSE(hw::WindowMode::Fullscreen());
}

// The key bindings page rebinds through the listen step, and the level reads the new key.
TEST_F(SettingsWindow, KeyBindingsPageRebindsAndTheLevelUsesTheNewKey) {
    hw::TempDir data;
    Open("1-Menu", data.path());
    s().PressKeyBindings();
    EXPECT_EQ(s().text_keybindings[4]->text.find("PUNCH: "), 0u);
    EXPECT_NE(s().text_keybindings[4]->text.find(">K<"), std::string::npos);
    s().PressKeyBinding("punch");
    EXPECT_NE(s().text_keybindings[4]->text.find("???"), std::string::npos);
    hw::ScriptedInput().press("J");
    harness->frames(2);
    EXPECT_NE(s().text_keybindings[4]->text.find(">J<"), std::string::npos)
        << s().text_keybindings[4]->text;
    // Listening stops when the window closes.
    s().PressKeyBinding("ram");
    s().PressCloseSettings();
    EXPECT_FALSE(KeyBindingManager::Instance->IsListening());

    harness.reset();
    ResetLevelStatics();
    hw::Harness level(data.path());
    RegisterGameScenes();
    ASSERT_TRUE(level.load("4-MainGame"));
    level.frames(2);
    ASSERT_TRUE(KeyBindingManager::Instance);
    EXPECT_EQ(KeyBindingManager::Instance->GetBindingString("punch"), "J");
    hw::ScriptedInput().press("J");
    level.frames(1);
    EXPECT_TRUE(KeyBindingManager::Instance->GetBindingKeyDown("punch"));
}

// Escape walks back a page, then closes the window, then reaches the screen underneath.
TEST_F(SettingsWindow, EscapeWalksBackThroughThePages) {
    Open("3-Instructions");
    auto escape = [&] {
        hw::Ui::events().push({{}, {{hw::UiKey::Cancel, {}}}});
        harness->frames(1);
    };
    s().PressKeyBindings();
    escape();
    EXPECT_TRUE(s().IsOpen());
    EXPECT_TRUE(s().settings_page_normal->active_self());
    escape();
    EXPECT_FALSE(s().IsOpen());
}

// Opened over a screen, the window takes the keys' focus to its first control at once, so the
// keys work its controls and not the screen's button under the dim; each page starts on its
// first control, and closing gives the focus back to the screen's button.
TEST_F(SettingsWindow, TheKeysFocusMovesIntoTheWindowAndBackWhenItCloses) {
    for (const char* scene : {"1-Menu", "2-Characterselect", "3-Instructions", "5-Shop"}) {
        SCOPED_TRACE(scene);
        Open(scene, {}, false);
        auto key = [&](hw::UiKey k) {
            hw::Ui::events().push({{}, {{k, {}}}});
            harness->frames(1);
        };
        auto focused = [] {
            const hw::Selectable* f = hw::Ui::events().focused();
            return f ? f->game_object().name() : std::string("none");
        };
        hw::Selectable* underneath = hw::Ui::events().focused();
        ASSERT_NE(underneath, nullptr);
        s().OpenSettings();
        EXPECT_EQ(focused(), "button_music");
        key(hw::UiKey::Submit);
        EXPECT_EQ(prefs().GetInt("music_muted"), 1);
        key(hw::UiKey::Down);
        EXPECT_EQ(focused(), "button_sfx");
        s().PressLanguage();
        EXPECT_EQ(focused(), "language_english");
        key(hw::UiKey::Cancel);
        EXPECT_EQ(focused(), "button_music");
        key(hw::UiKey::Cancel);
        EXPECT_FALSE(s().IsOpen());
        EXPECT_EQ(hw::Ui::events().focused(), underneath);
        // The screen's button was never pressed behind the window.
        harness->seconds(1.5);
        EXPECT_EQ(harness->scene().name(), scene);
    }
}
