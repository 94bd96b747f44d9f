#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/level/difficulty.h"

namespace hw {
class GameObject;
}
class VirtualButton;

// A picture as the HUD shows it: 8-bit RGBA pixels, row by row.
struct GuiPicture {
    std::string label;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// One HUD element until the interface toolkit takes over: what a label, image or group shows.
struct GuiWidget {
    std::string text;
    bool active = true;
    glm::vec4 color{1.0f};
    glm::vec2 size{0.0f};
    float alpha = 1.0f;  // group opacity
    std::shared_ptr<const GuiPicture> picture;
};

// What the intro screens' single begin button does next (stored values).
enum class begin_button_context {
    unknown = 0,
    new_challenger_approaches_reveal = 1,
    new_challenger_approaches_continue = 2,
    store_intro = 3,
    lore = 4,
};

// The level's HUD and intro screens: owns the widgets and fills them.
class GUIController : public hw::ComponentOf<GUIController>, public hw::HasInstance<GUIController> {
public:
    // Rating window.
    GuiWidget rating_window, rating_stars, rating_spinner, rating_yes_no;
    // Cart-full sign.
    GuiWidget overhead_cart_full, cart_full_upper_text, cart_full_lower_text;
    // Loading and boss intro.
    GuiWidget loading_spinner, boss_intro_text_parent;
    // HUD counters.
    GuiWidget text_GUI_required, text_GUI_hoarded, text_bought_count, gold_rolls_counter,
        GUI_levelnumber;
    // Clocks.
    GuiWidget time_til_open_text, time_remaining_text, intro_time_text, intro_time_text_bg;
    glm::vec4 alarm_time_color{0.95f, 0.2f, 0.15f, 1.0f};
    // Canvas and HUD groups; the canvas and the action buttons play the HUD clips.
    hw::GameObject* mainCanvas = nullptr;
    hw::GameObject* anm_gui_buttons = nullptr;
    hw::GameObject* flash_text_seven = nullptr;
    GuiWidget dev_buttons, bottom_right_buttons, bottom_left_buttons, intro_text, top_center,
        top_left, level_n, top_right;
    // Store closed and the level end.
    GuiWidget times_up, times_up_text, level_over_splash, devoured_splash, particles_level_passed,
        round_end_store_icon, level_over_gold_rolls_counter, text_round_over_splash_collected_header,
        text_round_over_splash_required_header;
    // Intro splash.
    GuiWidget intro_store_splash, store_graphic, intro_store_number, intro_next_text,
        begin_button_canvas_Group, sub_screen_store_intro, sub_screen_new_challenger, burning_cart;
    bool can_click_begin_button = false;
    begin_button_context curr_begin_button_context = begin_button_context::unknown;
    // Action buttons and the movement key labels.
    VirtualButton* button_collect = nullptr;
    VirtualButton* button_throw = nullptr;
    VirtualButton* button_punch = nullptr;
    VirtualButton* button_ram = nullptr;
    GuiWidget text_movement_forward, text_movement_back, text_movement_right, text_movement_left;
    bool showing_key_bindings = false;
    // Difficulty colours.
    glm::vec4 col_easy{0.35f, 0.85f, 0.35f, 1.0f};
    glm::vec4 col_normal{0.95f, 0.85f, 0.25f, 1.0f};
    glm::vec4 col_hard{0.95f, 0.55f, 0.2f, 1.0f};
    glm::vec4 col_very_hard{0.9f, 0.25f, 0.2f, 1.0f};
    glm::vec4 col_extremely_hard{0.65f, 0.2f, 0.85f, 1.0f};

    void start() override;

    void ResetGUI();
    // The intro screen for the level; every level shows the store splash for now.
    void ShowIntro();
    void ShowIntroStoreSplash();
    std::string DifficultyToString(difficulty d) const;
    void ShowCartFull();
    void SetOnScreenKeyBindings(bool enable);
    // The intro clip's event that brings in the HUD and the action buttons.
    void ShowGUIButtons();

private:
    hw::Routine EnableBeginButton();
    void DimBeginButton();
};
