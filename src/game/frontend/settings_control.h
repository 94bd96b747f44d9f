#pragma once
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class AudioClip;
class GameObject;
class Selectable;
class Slider;
class Text;
}  // namespace hw

// The settings window of the screens around the levels: the toggles and volume sliders, the
// language page, the key bindings page and the debug page.
class SettingsControl : public hw::ComponentOf<SettingsControl>,
                        public hw::HasInstance<SettingsControl> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;
    struct BindingRow {
        std::string_view action, name;
    };
    // translate-keys: persistent column 1
    static constexpr std::array<BindingRow, 8> kBindingRows{{{"MOVE FORWARD", "forward"},
                                                             {"MOVE LEFT", "left"},
                                                             {"MOVE BACKWARD", "back"},
                                                             {"MOVE RIGHT", "right"},
                                                             {"PUNCH", "punch"},
                                                             {"RAM", "ram"},
                                                             {"THROW ROLLS", "throw"},
                                                             {"MANUAL COLLECT", "collect"}}};
    static constexpr std::array<std::string_view, 7> kLanguages = {
        "english", "french", "spanish", "portuguese", "italian", "indonesian", "vietnamese"};

    hw::GameObject *black_bg = nullptr, *settings_window = nullptr, *settings_page_normal = nullptr,
                   *settings_page_debug = nullptr, *settings_page_language = nullptr,
                   *settings_page_key_bindings = nullptr;
    hw::Text* settings_top_left_text = nullptr;
    hw::Text *text_language = nullptr, *text_terms_and_privacy = nullptr,
             *text_manage_privacy = nullptr, *text_debug_mode_button = nullptr,
             *text_close_settings = nullptr, *text_key_bindings = nullptr, *text_music = nullptr,
             *text_sfx = nullptr, *text_auto_roll_collection = nullptr,
             *text_draw_line_to_cashier = nullptr, *text_vibrations = nullptr,
             *text_keybindings_header = nullptr, *text_music_volume = nullptr,
             *text_sfx_volume = nullptr, *text_keybindings_done = nullptr,
             *text_debug_title = nullptr, *text_debug_close = nullptr, *text_fullscreen = nullptr,
             *text_dynamic_resolution = nullptr;
    // The rows of kBindingRows, in order.
    std::array<hw::Text*, 8> text_keybindings{};
    hw::Slider *slider_music_volume = nullptr, *slider_sfx_volume = nullptr;
    Clip sfx_interface, sfx_interface2, preview;
    glm::vec4 col_enabled{0.3f, 0.75f, 0.3f, 1.0f}, col_disabled{0.9f, 0.3f, 0.3f, 1.0f};

    bool music_muted = false, sfx_muted = false, auto_roll_collection = false, vibrations = false,
         draw_line_to_cashier = false, dynamic_resolution = true;

    void start() override;

    void OpenSettings();
    void PressCloseSettings();
    void PressEnableDisableMusic();
    void PressEnableDisableSfx();
    void PressEnableDisableAutoRollCollection();
    void PressEnableDisableLineToCashier();
    void PressEnableDisableVibrations();
    // Full screen or windowed, where the game has a window to switch.
    void PressEnableDisableFullscreen();
    void PressEnableDisableDynamicResolution();
    void SetMusicVolume(float level);
    void SetSfxVolume(float level);
    void PressLanguage();
    void PressChangeLanguage(const std::string& new_language);
    void PressKeyBindings();
    void PressKeyBinding(const std::string& key);
    void RedrawBindingsScreen();
    void PressTermsAndConditions();
    void PressPrivacySettings();
    void PressDebugMode();
    void ShowPopupDebug();
    // Escape: a page back to the main page, or the window closed.
    void PressBack();
    bool IsOpen() const;

    static std::string GetLanguageStr();
    static std::string GetLastAcceptedTermsStr();
    void PlayClipOneShot(Clip clip, float volume, float pitch);

private:
    // The page alone shown, its first control given the keys' focus.
    void ShowPage(hw::GameObject* page);
    // The window and its dim hidden; the keys' focus back where it was when the window opened.
    void HideWindow();
    void RedrawTexts();
    void RedrawToggles();
    void ApplyMusic();
    void Flip(bool& state, const char* key, bool on_means_set);

    hw::Selectable* focus_before_ = nullptr;
    std::weak_ptr<const void> focus_before_alive_;
};
