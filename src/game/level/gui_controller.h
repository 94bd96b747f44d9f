#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/cosmetics/item_picture.h"
#include "game/level/difficulty.h"

namespace hw {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace hw
class VirtualButton;

// A picture made by the game (the store poster): 8-bit RGBA pixels, row by row.
struct GuiPicture {
    std::string label;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// What the intro screens' single begin button does next (stored values).
enum class begin_button_context {
    unknown = 0,
    new_challenger_approaches_reveal = 1,
    new_challenger_approaches_continue = 2,
    store_intro = 3,
    lore = 4,
};

// The level's HUD and intro screens: owns the widgets (set by the scene builder) and fills them.
// Groups are scene objects shown and hidden as a whole; labels and images are their widgets.
class GUIController : public hw::ComponentOf<GUIController>, public hw::HasInstance<GUIController> {
public:
    // Rating window (filled by RateAppControl); the review button takes the focus.
    hw::GameObject *rating_window = nullptr, *rating_stars = nullptr, *rating_spinner = nullptr,
                   *rating_yes_no = nullptr;
    hw::Text *rating_window_header = nullptr, *rating_window_body = nullptr,
             *rating_yes_text = nullptr, *rating_no_Text = nullptr;
    hw::Button* rating_review_button = nullptr;
    // Cart-full sign.
    hw::Image *cart_full_tp_left = nullptr, *cart_full_tp_right = nullptr;
    hw::GameObject* overhead_cart_full = nullptr;
    hw::Text *cart_full_upper_text = nullptr, *cart_full_lower_text = nullptr;
    // Loading and boss intro.
    hw::GameObject *loading_spinner = nullptr, *boss_intro_text_parent = nullptr;
    // HUD counters.
    hw::Text *text_GUI_required = nullptr, *text_GUI_hoarded = nullptr,
             *text_bought_count = nullptr, *GUI_levelnumber = nullptr;
    hw::GameObject* gold_rolls_counter = nullptr;
    hw::Text* gold_rolls_counter_text = nullptr;
    // Clocks.
    hw::Text *time_til_open_text = nullptr, *time_remaining_text = nullptr,
             *intro_time_text = nullptr;
    hw::Image* intro_time_text_bg = nullptr;
    hw::GameObject* flash_text_seven = nullptr;
    glm::vec4 alarm_time_color{0.95f, 0.2f, 0.15f, 1.0f};
    // Canvas and HUD groups; the canvas and the action buttons play the HUD clips.
    hw::GameObject *mainCanvas = nullptr, *dev_buttons = nullptr, *bottom_right_buttons = nullptr,
                   *bottom_left_buttons = nullptr, *intro_text = nullptr, *top_center = nullptr,
                   *top_left = nullptr, *level_n = nullptr, *top_right = nullptr,
                   *anm_gui_buttons = nullptr;
    // Store closed and the level end.
    hw::GameObject *times_up = nullptr, *level_over_splash = nullptr, *devoured_splash = nullptr,
                   *particles_level_passed = nullptr, *level_over_gold_rolls_counter = nullptr;
    hw::Text *times_up_text = nullptr, *text_round_over_splash_collected_header = nullptr,
             *text_round_over_splash_required_header = nullptr;
    hw::GameObject *round_over_home_button = nullptr, *round_over_next_button = nullptr;
    hw::Text *collected_this_match = nullptr, *round_over_required_text = nullptr,
             *text_level_number = nullptr, *text_clean_for = nullptr, *game_over = nullptr,
             *text_next_level = nullptr, *level_over_gold_rolls_counter_text = nullptr;
    hw::Image* round_end_store_icon = nullptr;
    glm::vec4 yellow_text{1.0f, 0.84f, 0.2f, 1.0f};
    glm::vec4 red_text{1.0f, 0.3f, 0.25f, 1.0f};
    // The next button's x beside the home button; level 1 has no home button and centres it.
    static constexpr float kNextButtonBesideHome = 130.0f;
    // Devoured screen.
    hw::Text *text_level_number_devoured = nullptr, *game_over_devoured = nullptr,
             *text_next_level_devoured = nullptr;
    hw::Image* round_end_store_icon_devoured = nullptr;
    // Intro splash.
    hw::GameObject *intro_store_splash = nullptr, *sub_screen_store_intro = nullptr,
                   *sub_screen_new_challenger = nullptr, *burning_cart = nullptr;
    hw::Image* store_graphic = nullptr;
    hw::Text *intro_store_number = nullptr, *intro_next_text = nullptr;
    hw::Image* intro_header_bg = nullptr;
    hw::CanvasGroup *begin_button_canvas_Group = nullptr,
                    *store_intro_splash_canvas_group = nullptr;
    hw::GameObject *section_new_challenger_model = nullptr,
                   *section_new_challenger_model_bg = nullptr,
                   *section_new_challenger_lore = nullptr, *particles_reveal = nullptr;
    // The challenger's figure: a plain silhouette until dressed character models exist.
    hw::Image* new_challenger_figure = nullptr;
    hw::Text *text_new_challenger_name = nullptr, *text_new_challenger_body = nullptr;
    hw::Button* begin_button = nullptr;
    bool can_click_begin_button = false;
    begin_button_context curr_begin_button_context = begin_button_context::unknown;
    // Action buttons and the movement key labels.
    VirtualButton *button_collect = nullptr, *button_throw = nullptr, *button_punch = nullptr,
                  *button_ram = nullptr;
    hw::Text *text_movement_forward = nullptr, *text_movement_back = nullptr,
             *text_movement_right = nullptr, *text_movement_left = nullptr;
    bool showing_key_bindings = false;
    // Heights of the movement key cluster: where the stick is, and above a shown stick.
    static constexpr float kKeysAtStick = 60.0f;
    static constexpr float kKeysAboveStick = 400.0f;
    // Difficulty colours.
    glm::vec4 col_easy{0.35f, 0.85f, 0.35f, 1.0f};
    glm::vec4 col_normal{0.95f, 0.85f, 0.25f, 1.0f};
    glm::vec4 col_hard{0.95f, 0.55f, 0.2f, 1.0f};
    glm::vec4 col_very_hard{0.9f, 0.25f, 0.2f, 1.0f};
    glm::vec4 col_extremely_hard{0.65f, 0.2f, 0.85f, 1.0f};

    void start() override;

    void ResetGUI();
    // The intro screen that fits the level's style.
    void ShowIntro();
    void ShowIntroStoreSplash();
    void ShowIntroNewChallenger();
    void RevealNewChallenger();
    void ShowIntroLore(int lore_id);
    std::string DifficultyToString(difficulty d) const;
    void ShowCartFull();
    void SetOnScreenKeyBindings(bool enable);
    // The intro clip's event that brings in the HUD and the action buttons.
    void ShowGUIButtons();
    // With automatic roll collection the throw button takes the collect button's place.
    void LayoutButtons();
    void OnDevoured();

    // Null-tolerant widget helpers, for the controllers that fill the HUD.
    static void SetActive(hw::GameObject* group, bool active);
    static void SetText(hw::Text* label, std::string text);
    static bool IsActive(const hw::GameObject* group);

private:
    hw::Routine EnableBeginButton();
    hw::Routine RedrawIntroHeaderBg();
    hw::Routine RepositionCartFullRolls();
    hw::RoutineHandle reposition_cart_full_rolls;
    bool stick_wanted_ = false;
    void PlaceChallenger(glm::vec2 model_bg, glm::vec2 model);
    void DimBeginButton();
    // The challenger's portraits: the blank figure of the teaser and the character revealed.
    void RequestChallengerPictures(int character_id);
    void ShowChallengerPicture(const std::shared_ptr<ItemPicture>& picture);
    std::shared_ptr<ItemPicture> challenger_blank_picture_;
    std::shared_ptr<ItemPicture> challenger_picture_;
};
