/*
 * Builds the settings window on its own canvas and fills a SettingsControl with pointers to its
 * captions, sliders and pages. Small helpers make the rows, the volume sliders and the full-size
 * pages; each control's lambda calls one SettingsControl method, which can then rewrite the
 * caption through the stored pointer. The four pages lie on top of each other in one window, and
 * this builder hides none of them, so the choice of the visible page is made outside it. The cog
 * is added separately and needs both the finished control and the screen's canvas.
 */
#include "game/scenes/settings_window.h"

#include <string>

#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/settings_control.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/ui_parts.h"

using namespace front_end_parts;
using namespace ui_parts;

namespace {

// Paper fills the window and the slightly violet row colour sets the buttons off against it.
constexpr glm::vec4 kPaper{1.0f, 0.98f, 0.93f, 1.0f};
constexpr glm::vec4 kRow{0.93f, 0.9f, 1.0f, 1.0f};

// A row button with a left-aligned rich caption.
hw::Text* Row(hw::GameObject& page, const char* name, glm::vec2 at, std::function<void()> press,
              glm::vec2 size = {540, 78}) {
    // BigButton returns the caption it made, so the row restyles that text afterwards and passes
    // it on. Callers keep it to change the wording later.
    hw::Text* caption = BigButton(page, name, at, size, kRow, std::move(press));
    caption->font = "";
    caption->font_size = 28;
    caption->color = kInk;
    caption->outline_width = 0.0f;
    return caption;
}

// label is a reference to the caller's pointer, so the caption reaches SettingsControl through it
// while the slider is the return value. The y given is a middle line: for y = 315 the caption is
// centred at 349 and the bar at 301.
hw::Slider* VolumeSlider(hw::GameObject& page, const char* name, hw::Text*& label, float y,
                         std::function<void(float)> changed) {
    hw::Text* text = Label(page, "label", kCentre, {290, y + 34}, {540, 44}, 30);
    label = text;
    text->color = kInk;
    text->outline_width = 0.0f;
    hw::GameObject* bar = Group(page, name, kCentre, {290, y - 14}, {500, 36});
    hw::Image* track = Picture(*bar, "Track", kCentre, {0, 0}, {500, 22}, {0.8f, 0.78f, 0.88f, 1});
    track->sprite = "panel";
    track->type = hw::Image::Type::Sliced;
    // The track takes the touches for the bar, while the fill drawn over it is set to let them
    // through.
    track->raycast_target = true;
    hw::RectTransform* fill = hw::add_ui_child(*bar, "Fill");
    fill->stretch_to_parent();
    hw::Image* fill_image = fill->game_object().add_component<hw::Image>();
    fill_image->color = kGreen;
    fill_image->raycast_target = false;
    hw::Image* handle = Picture(*bar, "Handle", kCentre, {0, 0}, {44, 44}, {1, 1, 1, 1});
    handle->sprite = "icon_roll";
    auto* slider = bar->add_component<hw::Slider>();
    // The graphic is named by string, so it must match the child created as "Handle" above.
    slider->target_graphic = "Handle";
    slider->on_value_changed.push_back(std::move(changed));
    return slider;
}

// A page covers the whole window, so offsets given to its children are measured against the
// window's own size.
hw::GameObject* Page(hw::GameObject& window, const char* name) {
    hw::RectTransform* page = hw::add_ui_child(window, name);
    page->stretch_to_parent();
    return &page->game_object();
}

}  // namespace

SettingsControl* BuildSettingsWindow(hw::Scene& scene) {
    hw::GameObject* canvas = hw::create_canvas(scene, "SettingsCanvas", 90);
    // The control lives on an object outside the canvas, so hiding the window or the backdrop does
    // not deactivate it.
    auto* s = scene.create("SettingsControl")->add_component<SettingsControl>();
    s->sfx_interface = hw::LoadClip("Assets/Sounds/sfx_interface");
    s->sfx_interface2 = hw::LoadClip("Assets/Sounds/sfx_interface2");
    s->preview = hw::LoadClip("Assets/Sounds/preview");

    hw::RectTransform* dim = hw::add_ui_child(*canvas, "black_bg");
    dim->stretch_to_parent();
    auto* dim_image = dim->game_object().add_component<hw::Image>();
    dim_image->color = {0, 0, 0, 0.55f};
    // Takes the touches outside the window, so the screen behind cannot be pressed through the
    // dimming.
    dim_image->raycast_target = true;
    s->black_bg = &dim->game_object();

    hw::GameObject* window =
        &Panel(*canvas, "settings_window", kCentre, {0, 0}, {1240, 960}, kPaper)->game_object();
    // Back and the key page's done button both go through PressBack, so stepping back has one
    // path.
    window->add_component<hw::BackHandler>()->on_back = [s] { s->PressBack(); };
    s->settings_window = window;
    s->settings_top_left_text =
        Label(*window, "settings_top_left_text", kTopLeft, {30, -20}, {400, 60}, 20);
    s->settings_top_left_text->alignment = hw::TextAlignment::TopLeft;
    s->settings_top_left_text->color = {0.45f, 0.42f, 0.5f, 1};
    s->settings_top_left_text->outline_width = 0.0f;

    hw::GameObject* normal = Page(*window, "settings_page_normal");
    s->settings_page_normal = normal;
    // The page has two columns of rows 540 wide, centred at -290 and 290: they cover -560 to -20
    // and 20 to 560, inside the window's half width of 620. Rows step down by 95, and the two
    // sliders take the place of the first two rows on the right.
    s->text_music =
        Row(*normal, "button_music", {-290, 310}, [s] { s->PressEnableDisableMusic(); });
    s->text_sfx = Row(*normal, "button_sfx", {-290, 215}, [s] { s->PressEnableDisableSfx(); });
    s->text_auto_roll_collection = Row(*normal, "button_auto_roll_collection", {-290, 120},
                                       [s] { s->PressEnableDisableAutoRollCollection(); });
    s->text_draw_line_to_cashier = Row(*normal, "button_draw_line_to_cashier", {-290, 25},
                                       [s] { s->PressEnableDisableLineToCashier(); });
    s->text_vibrations =
        Row(*normal, "button_vibrations", {-290, -70}, [s] { s->PressEnableDisableVibrations(); });
    // The label member is passed by reference and is filled during this call.
    s->slider_music_volume = VolumeSlider(*normal, "slider_music_volume", s->text_music_volume, 315,
                                          [s](float v) { s->SetMusicVolume(v); });
    s->slider_sfx_volume = VolumeSlider(*normal, "slider_sfx_volume", s->text_sfx_volume, 205,
                                        [s](float v) { s->SetSfxVolume(v); });
    s->text_fullscreen =
        Row(*normal, "button_fullscreen", {290, 120}, [s] { s->PressEnableDisableFullscreen(); });
    s->text_language = Row(*normal, "button_language", {290, 25}, [s] { s->PressLanguage(); });
    s->text_key_bindings =
        Row(*normal, "button_key_bindings", {290, -70}, [s] { s->PressKeyBindings(); });
    s->text_terms_and_privacy = Row(*normal, "button_terms_and_privacy", {-290, -180},
                                    [s] { s->PressTermsAndConditions(); });
    s->text_manage_privacy =
        Row(*normal, "button_manage_privacy", {290, -180}, [s] { s->PressPrivacySettings(); });
    s->text_debug_mode_button =
        Row(*normal, "button_debug_mode", {290, -275}, [s] { s->PressDebugMode(); });
    s->text_dynamic_resolution = Row(*normal, "button_dynamic_resolution", {-290, -275},
                                     [s] { s->PressEnableDisableDynamicResolution(); });
    s->text_close_settings = BigButton(*normal, "button_close_settings", {0, -390}, {380, 110},
                                       kGreen, [s] { s->PressCloseSettings(); });

    hw::GameObject* language = Page(*window, "settings_page_language");
    s->settings_page_language = language;
    // These captions pair with SettingsControl::kLanguages by position, and the loop is bounded by
    // that list alone. A language added there needs its name here at the same index, or the wrong
    // caption, or memory past the array, is read.
    static const char* const kNames[] = {"ENGLISH",  "FRANÇAIS",         "ESPAÑOL",   "PORTUGUÊS",
                                         "ITALIANO", "BAHASA INDONESIA", "TIẾNG VIỆT"};
    for (size_t i = 0; i < SettingsControl::kLanguages.size(); i++) {
        const std::string code(SettingsControl::kLanguages[i]);
        // Rows step down by 100 from 340, so i = 6 lands at -260. The code is copied into the
        // lambda because the press comes long after the loop has ended.
        Row(*language, ("language_" + code).c_str(), {0, 340 - 100.0f * static_cast<float>(i)},
            [s, code] { s->PressChangeLanguage(code); }, {620, 80})
            ->text = kNames[i];
    }

    hw::GameObject* keys = Page(*window, "settings_page_key_bindings");
    s->settings_page_key_bindings = keys;
    s->text_keybindings_header =
        Label(*keys, "text_keybindings_header", kTop, {0, -40}, {1000, 70}, 54);
    s->text_keybindings_header->font = "BebasNeue";
    s->text_keybindings_header->color = kGold;
    s->text_keybindings_header->outline_color = kInk;
    for (size_t i = 0; i < SettingsControl::kBindingRows.size(); i++) {
        const std::string name(SettingsControl::kBindingRows[i].name);
        // Four rows to a column: i = 5 gives x = 290 and y = 250 - 110 = 140. There is room for
        // eight, since i = 8 would land on the same spot as i = 4.
        const float x = i < 4 ? -290.0f : 290.0f;
        const float y = 250 - 110.0f * static_cast<float>(i % 4);
        // The caption goes into the slot with the same index as its binding row, so
        // text_keybindings must have at least as many slots as kBindingRows has entries.
        s->text_keybindings[i] = Row(*keys, ("text_keybindings_" + name).c_str(), {x, y},
                                     [s, name] { s->PressKeyBinding(name); });
    }
    s->text_keybindings_done = BigButton(*keys, "button_keybindings_done", {0, -390}, {380, 110},
                                         kGreen, [s] { s->PressBack(); });

    hw::GameObject* debug = Page(*window, "settings_page_debug");
    s->settings_page_debug = debug;
    s->text_debug_title = Title(*debug, "debug_title", 300, 70, kGold);
    s->text_debug_close = BigButton(*debug, "button_debug_close", {0, -390}, {380, 110}, kGreen,
                                    [s] { s->PressCloseSettings(); });
    return s;
}

// Finds the screen's canvas by the name "Canvas", so it must be called after that canvas exists.
// With no such object it returns without adding a cog.
void AddSettingsCog(hw::Scene& scene, SettingsControl& settings) {
    hw::GameObject* canvas = scene.find_anywhere("Canvas");
    if (!canvas) return;
    hw::GameObject* cog = Group(*canvas, "settings_cog", kTopRight, {-30, -30}, {110, 110});
    hw::Image* bg = Picture(*cog, "bg", kCentre, {0, 0}, {110, 110}, {1, 1, 1, 0.92f});
    bg->sprite = "icon_settings";
    bg->raycast_target = true;
    auto* button = cog->add_component<hw::Button>();
    button->target_graphic = "bg";
    // The lambda holds a reference to the settings, which must outlive the cog.
    button->on_click.push_back([&settings] { settings.OpenSettings(); });
}
