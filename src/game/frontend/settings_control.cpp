/*
 * Runs the settings window: opens it, switches its pages and stores what the player changes.
 * ShowPage decides which page is active, and opening, closing and moving between pages all go
 * through it. The stored preferences are what the toggle labels are drawn from, apart from full
 * screen, which is asked of WindowMode; the bool members are copies, read in start() and updated
 * as the toggles change. On the key bindings page, KeyBindingManager does the listening and is
 * given RedrawBindingsScreen to call back. Going back or closing cancels that listening.
 */
#include "game/frontend/settings_control.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/open_url.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/settings.h"
#include "engine/platform/window_mode.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/consent/popup_control.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/menu_music_player.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/frontend/volume_settings.h"
#include "game/level/instructions_ctr.h"
#include "game/level/key_binding_manager.h"
#include "game/shop/playerselectcontrol.h"
#include "game/shop/shop_control.h"

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

std::string Menu(std::string_view english) {
    return TranslationControl::TranslateMenu(english);
}

std::string Persistent(std::string_view english) {
    return TranslationControl::TranslatePersistent(english);
}

// The colour is a tag inside the string, so one Text can show a plain label and a coloured value.
std::string Coloured(glm::vec4 colour, const std::string& text) {
    return "<color=#" + playerselectcontrol::HexRgb(colour) + ">" + text + "</color>";
}

// A part that was not assigned is skipped, so the callers can name every page and label without
// testing each.
void SetActive(hw::GameObject* o, bool on) {
    if (o) o->set_active(on);
}

void SetText(hw::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

void SettingsControl::start() {
    ShowPage(nullptr);
    SetActive(settings_window, false);
    SetActive(black_bg, false);
    music_muted = Prefs().GetInt("music_muted") == 1;
    sfx_muted = Prefs().GetInt("sfx_muted") == 1;
    auto_roll_collection = Prefs().GetInt("auto_roll_collection") == 1;
    vibrations = Prefs().GetInt("vibrations") == 1;
    draw_line_to_cashier = Prefs().GetInt("draw_line_to_cashier") == 1;
    // The default of 1 keeps this on for a player who never touched the toggle. RedrawToggles
    // passes the same default; with a different one the label and this member would disagree.
    dynamic_resolution = Prefs().GetInt(hw::kDynamicResolutionPreference, 1) == 1;
    if (MenuMusicPlayer::Instance) ApplyMusic();
    if (KeyBindingManager* keys = KeyBindingManager::Instance)
        keys->redraw_bindings_screen = [this] { RedrawBindingsScreen(); };
}

bool SettingsControl::IsOpen() const {
    return settings_window && settings_window->active_self();
}

// Each page is compared with the one asked for, so a single pass shows that page and hides the
// others. With nullptr every assigned page is hidden, and the focus is left alone.
void SettingsControl::ShowPage(hw::GameObject* page) {
    for (hw::GameObject* p : {settings_page_normal, settings_page_debug, settings_page_language,
                              settings_page_key_bindings})
        SetActive(p, p == page);
    // The second test matters when the main page is unassigned: ShowPage(nullptr) would then
    // compare equal and show the corner text.
    SetActive(settings_top_left_text ? &settings_top_left_text->game_object() : nullptr,
              page == settings_page_normal && page);
    // The keys go on in the window, not on the screen's button under the dim.
    if (page && scene())
        hw::Ui::events().set_focus(hw::Ui::events().navigate(*scene(), nullptr, {0, 1}, page));
}

void SettingsControl::HideWindow() {
    SetActive(black_bg, false);
    SetActive(settings_window, false);
    ShowPage(nullptr);
    // The order of the tests matters. The life token is checked before the pointer is followed,
    // because the control may have been destroyed while the window was open. One that is now
    // disabled or hidden does not get the focus either.
    if (focus_before_ && !focus_before_alive_.expired() && focus_before_->is_interactable() &&
        focus_before_->game_object().active_in_hierarchy())
        hw::Ui::events().set_focus(focus_before_);
}

void SettingsControl::OpenSettings() {
    // Read before ShowPage moves the focus into the window. Only an opening from the closed state
    // records it; a second call while open would store one of the window's own controls and lose
    // the way back.
    hw::Selectable* focused = hw::Ui::events().focused();
    if (!IsOpen()) {
        focus_before_ = focused;
        focus_before_alive_ = focused ? focused->game_object().life() : std::weak_ptr<const void>{};
    }
    SetActive(black_bg, true);
    SetActive(settings_window, true);
    ShowPage(settings_page_normal);
    // Screens reached without the menu (a direct launch) pick up the device's language here.
    TranslationControl::TryResolveLanguageViaLocale();
    // Drawn after the language is resolved, since each translation reads the stored language when
    // it is asked for.
    RedrawTexts();
    RedrawToggles();
    // Set without notifying, because SetMusicVolume takes a level above 0 as a wish to hear the
    // music. A notification here could unmute it just by opening the window.
    if (slider_music_volume)
        slider_music_volume->set_value_without_notify(VolumeSettings::MusicLevel());
    if (slider_sfx_volume)
        slider_sfx_volume->set_value_without_notify(VolumeSettings::EffectsLevel());
    // The second line joins the stored minimum age and whether the stored gate result is
    // "is_adult": 16 with that result reads "Gate=16-true".
    SetText(settings_top_left_text,
            "Acc T&C=" + GetLastAcceptedTermsStr() +
                "\nGate=" + std::to_string(Prefs().GetInt("age_gate_min_age")) + "-" +
                (Prefs().GetString("age_gate") == "is_adult" ? "true" : "false"));
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
}

void SettingsControl::RedrawTexts() {
    SetText(text_language, Menu("Language") + ": " + Coloured(col_enabled, GetLanguageStr()));
    SetText(text_terms_and_privacy, Menu("Terms & Conditions / Privacy Policy"));
    SetText(text_manage_privacy, Menu("Manage Privacy Settings"));
    SetText(text_debug_mode_button, Menu("Debug Mode"));
    SetText(text_key_bindings, Persistent("Key Bindings"));
    SetText(text_close_settings, Menu("CLOSE"));
    SetText(text_music_volume, Menu("Music Volume"));
    SetText(text_sfx_volume, Menu("Effects Volume"));
    SetText(text_keybindings_done, Menu("OK"));
    SetText(text_debug_title, Menu("DEBUG"));
    SetText(text_debug_close, Menu("CLOSE"));
}

void SettingsControl::RedrawToggles() {
    auto draw = [this](hw::Text* t, const std::string& label, bool enabled) {
        SetText(t, label + ": " +
                       (enabled ? Coloured(col_enabled, Menu("ENABLED"))
                                : Coloured(col_disabled, Menu("DISABLED"))));
    };
    // Music and effects store a mute, so their labels read the opposite way to the flag:
    // music_muted at 1 draws DISABLED, while vibrations at 1 draws ENABLED.
    draw(text_music, Menu("Music"), Prefs().GetInt("music_muted") != 1);
    draw(text_sfx, Menu("Sound Effects"), Prefs().GetInt("sfx_muted") != 1);
    draw(text_auto_roll_collection, Persistent("Automatically Collect Rolls"),
         Prefs().GetInt("auto_roll_collection") == 1);
    draw(text_draw_line_to_cashier, Persistent("Draw Line To Cashier"),
         Prefs().GetInt("draw_line_to_cashier") == 1);
    draw(text_vibrations, Persistent("Vibrations"), Prefs().GetInt("vibrations") == 1);
    draw(text_fullscreen, Menu("Full Screen"), hw::WindowMode::Fullscreen());
    draw(text_dynamic_resolution, Menu("Dynamic Resolution"),
         Prefs().GetInt(hw::kDynamicResolutionPreference, 1) == 1);
    // The label's parent is switched rather than the label, so the whole row goes where there is
    // no window mode to change.
    SetActive(text_fullscreen ? text_fullscreen->game_object().parent() : nullptr,
              hw::WindowMode::Available());
}

// state is the stored flag, and on_means_set tells whether a set flag means the feature is on.
// Pressing music while music_muted is false makes it true and stores 1; with on_means_set false,
// now_on is false and the preview plays at pitch 0.9. Pressing again stores 0 and plays at 1.1.
void SettingsControl::Flip(bool& state, const char* key, bool on_means_set) {
    state = !state;
    Prefs().SetInt(key, state ? 1 : 0);
    Prefs().Save();
    const bool now_on = on_means_set ? state : !state;
    PlayClipOneShot(preview, 0.5f, now_on ? 1.1f : 0.9f);
    // Read back from the preferences, so the member agrees with what RedrawToggles is about to
    // draw.
    state = Prefs().GetInt(key) == 1;
    RedrawToggles();
}

// The level scales the menu's own volume, so a MusicLevel() of 0.5 gives half of kVolume. Mute is
// set separately and leaves the level as it is.
void SettingsControl::ApplyMusic() {
    hw::AudioSource& music = MenuMusicPlayer::source_music();
    music.set_mute(music_muted);
    music.set_volume(MenuMusicPlayer::kVolume * VolumeSettings::MusicLevel());
}

void SettingsControl::PressEnableDisableMusic() {
    Flip(music_muted, "music_muted", false);
    ApplyMusic();
}

void SettingsControl::PressEnableDisableSfx() {
    Flip(sfx_muted, "sfx_muted", false);
}

void SettingsControl::PressEnableDisableAutoRollCollection() {
    Flip(auto_roll_collection, "auto_roll_collection", true);
}

void SettingsControl::PressEnableDisableLineToCashier() {
    Flip(draw_line_to_cashier, "draw_line_to_cashier", true);
}

void SettingsControl::PressEnableDisableVibrations() {
    Flip(vibrations, "vibrations", true);
    // Flip has already changed the member, so the pulse is felt on turning vibrations on and not
    // on turning them off.
    if (vibrations) VibrationManager::TriggerHaptic(HapticType::Medium);
}

void SettingsControl::PressEnableDisableFullscreen() {
    // The current mode is asked of WindowMode, so there is no member or preference here for Flip
    // to work on. RedrawToggles asks again afterwards and shows the mode that is then in force.
    const bool on = !hw::WindowMode::Fullscreen();
    hw::WindowMode::SetFullscreen(on);
    PlayClipOneShot(preview, 0.5f, on ? 1.1f : 0.9f);
    RedrawToggles();
}

// The window loop reads the preference every frame, so the view changes at once.
void SettingsControl::PressEnableDisableDynamicResolution() {
    Flip(dynamic_resolution, hw::kDynamicResolutionPreference, true);
}

void SettingsControl::SetMusicVolume(float level) {
    // Stored first, because the unmuting below already applies the music and must use the new
    // level. A level of 0 does not set the mute.
    VolumeSettings::SetMusicLevel(level);
    // Moving the slider up is asking to hear the music.
    if (music_muted && level > 0) PressEnableDisableMusic();
    ApplyMusic();
}

void SettingsControl::SetSfxVolume(float level) {
    VolumeSettings::SetEffectsLevel(level);
    // Clears the mute directly instead of through Flip, so no preview clip plays here, unlike the
    // music slider's unmuting.
    if (sfx_muted && level > 0) {
        sfx_muted = false;
        Prefs().SetInt("sfx_muted", 0);
        Prefs().Save();
        RedrawToggles();
    }
}

void SettingsControl::PressLanguage() {
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
    ShowPage(settings_page_language);
}

void SettingsControl::PressChangeLanguage(const std::string& new_language) {
    PlayClipOneShot(sfx_interface2, 1.0f, 1.0f);
    HideWindow();
    // Stored before any redraw, because the translations look up "lang" on each call; the other
    // way round, the screen would be redrawn in the old language.
    Prefs().SetString("lang", new_language);
    Prefs().Save();
    // The screen behind the window is redrawn by its own instance, if it is one of these four. The
    // toggle labels are not redrawn here; they follow at the next OpenSettings.
    const std::string& scene_name = hw::engine().scene().name();
    if (scene_name == "1-Menu" && MenuController::Instance)
        MenuController::Instance->RedrawMenuTexts();
    else if (scene_name == "2-Characterselect" && playerselectcontrol::Instance)
        playerselectcontrol::Instance->RedrawOnLanguageChange();
    else if (scene_name == "3-Instructions" && instructions_ctr::Instance)
        instructions_ctr::Instance->RedrawOnLanguageChange();
    else if (scene_name == "5-Shop" && ShopControl::Instance)
        ShopControl::Instance->RedrawOnLanguageChange();
    RedrawTexts();
}

void SettingsControl::PressKeyBindings() {
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
    ShowPage(settings_page_key_bindings);
    RedrawBindingsScreen();
}

// Text i belongs to row i of kBindingRows, so the two arrays must keep the same order and length.
// Without a KeyBindingManager every row shows the unbound text.
void SettingsControl::RedrawBindingsScreen() {
    SetText(text_keybindings_header, Persistent("CLICK TO MODIFY"));
    KeyBindingManager* keys = KeyBindingManager::Instance;
    for (size_t i = 0; i < kBindingRows.size(); i++)
        SetText(text_keybindings[i],
                Persistent(kBindingRows[i].action) + ": " +
                    Coloured(col_enabled, keys ? keys->GetBindingString(kBindingRows[i].name)
                                               : KeyBindingManager::UnboundText()));
}

void SettingsControl::PressKeyBinding(const std::string& key) {
    RedrawBindingsScreen();
    for (size_t i = 0; i < kBindingRows.size(); i++)
        if (kBindingRows[i].name == key)
            SetText(text_keybindings[i],
                    Persistent(kBindingRows[i].action) + ": " + Coloured(col_enabled, "???"));
    if (KeyBindingManager* keys = KeyBindingManager::Instance) keys->ListenForBinding(key);
}

void SettingsControl::PressTermsAndConditions() {
    // Without the setting the press does nothing.
    if (auto url = hw::Settings::Get("privacy_policy_url")) hw::OpenUrl(*url);
}

void SettingsControl::PressPrivacySettings() {
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
    HideWindow();
    // The advertising privacy hook: this build shows no adverts.
}

void SettingsControl::PressDebugMode() {
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
    // Closed for both paths: ShowPopupDebug opens the window again on the debug page, and
    // otherwise the popup appears without the settings window.
    HideWindow();
    if (Prefs().GetInt("debug_enabled") == 1) {
        ShowPopupDebug();
        return;
    }
    if (PopupControl* popup = PopupControl::Instance)
        popup->ShowDebugModeUnavailable([this] { ShowPopupDebug(); });
}

// Opens the window without going through OpenSettings, so focus_before_ keeps what the last
// opening recorded, and the texts, toggles and sliders are not refreshed.
void SettingsControl::ShowPopupDebug() {
    SetActive(black_bg, true);
    SetActive(settings_window, true);
    ShowPage(settings_page_debug);
}

void SettingsControl::PressCloseSettings() {
    HideWindow();
    PlayClipOneShot(sfx_interface2, 1.0f, 1.0f);
    // Otherwise the manager would go on waiting for a key after the window that asked for it is
    // gone.
    if (KeyBindingManager* keys = KeyBindingManager::Instance) keys->CancelListenForBinding();
}

void SettingsControl::PressBack() {
    if (!IsOpen()) return;
    // From any other page the first press returns to the main page and a second one closes the
    // window. Without an assigned main page, the first press closes it.
    if (settings_page_normal && !settings_page_normal->active_self()) {
        if (KeyBindingManager* keys = KeyBindingManager::Instance) keys->CancelListenForBinding();
        PlayClipOneShot(sfx_interface2, 1.0f, 1.0f);
        ShowPage(settings_page_normal);
        return;
    }
    PressCloseSettings();
}

// Each language is named in itself, not translated. The comparison is exact, so it relies on the
// lower-case form that CheckStoredLanguage writes; an empty or unknown value reads as ENGLISH.
std::string SettingsControl::GetLanguageStr() {
    const std::string lang = Prefs().GetString("lang");
    if (lang == "french") return "FRANÇAIS";
    if (lang == "indonesian") return "BAHASA INDONESIA";
    if (lang == "portuguese") return "PORTUGUÊS";
    if (lang == "italian") return "ITALIANO";
    if (lang == "vietnamese") return "TIẾNG VIỆT";
    if (lang == "spanish") return "ESPAÑOL";
    return "ENGLISH";
}

// Counts down from the current version, so the newest accepted one is found first. If
// terms_version were 3 with dates stored for 1 and 2, the result would be "2 -> " and the date of
// version 2.
std::string SettingsControl::GetLastAcceptedTermsStr() {
    for (int v = PopupControl::terms_version; v >= 1; v--) {
        const std::string key = "terms_" + std::to_string(v) + "_accept_date";
        if (Prefs().HasKey(key)) return std::to_string(v) + " -> " + Prefs().GetString(key);
    }
    return "N/A";
}

void SettingsControl::PlayClipOneShot(Clip clip, float volume, float pitch) {
    // An unassigned clip is silently skipped, so the presses need no test of their own.
    if (clip) AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}
