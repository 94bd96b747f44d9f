#include "game/level/gui_controller.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/key_binding_manager.h"
#include "game/level/virtual_button.h"
#include "game/level/level_progression.h"

namespace {

std::string Hex(const glm::vec4& c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {c.x, c.y, c.z}) {
        const float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
        const int v = static_cast<int>(std::nearbyint(clamped * 255.0f));
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

}  // namespace

void GUIController::start() {
    cart_full_upper_text.text = GameController::Translate("CART FULL!");
    cart_full_lower_text.text = GameController::Translate("GO TO CHECKOUT");
    times_up_text.text = GameController::Translate("Store Closed!");
    text_round_over_splash_collected_header.text = GameController::Translate("COLLECTED");
    text_round_over_splash_required_header.text = GameController::Translate("REQUIRED");
    if (mainCanvas)
        if (auto* canvas = mainCanvas->get_component<hw::Animation>())
            canvas->on_event("ShowGUIButtons", [this](const hw::AnimEvent&) { ShowGUIButtons(); });
}

void GUIController::ShowGUIButtons() {
    for (GuiWidget* w : {&top_center, &top_left, &level_n, &top_right, &bottom_left_buttons, &bottom_right_buttons})
        w->active = true;
    if (anm_gui_buttons)
        if (auto* buttons = anm_gui_buttons->get_component<hw::Animation>()) buttons->play("show-gui-buttons");
    SetOnScreenKeyBindings(hw::PlayerPrefs::Instance().GetInt("show_key_bindings") == 1);
}

void GUIController::ResetGUI() {
    for (GuiWidget* w :
         {&top_center, &intro_text, &bottom_right_buttons, &bottom_left_buttons, &top_left, &level_n,
          &top_right, &times_up, &level_over_splash, &devoured_splash, &intro_store_splash,
          &gold_rolls_counter, &level_over_gold_rolls_counter, &rating_window, &rating_stars,
          &rating_spinner, &rating_yes_no, &overhead_cart_full, &loading_spinner,
          &boss_intro_text_parent, &particles_level_passed})
        w->active = false;
    dev_buttons.active = !DevControl::launched_from_menu;
}

void GUIController::ShowIntro() {
    const LevelStyle style = LevelProgression::GetLevelStyle(GameController::level_number, false);
    if (style.Type == LevelStyle::LevelStyleType::Boss) hw::log::info("BOSS!");
    // The new-challenger and lore pages need the character models; the store splash stands in.
    ShowIntroStoreSplash();
}

void GUIController::ShowIntroStoreSplash() {
    GameController::PlayClipOneShot("clip_gong", 0.666f, 1.0f);
    GameController* gc = GameController::Instance;
    intro_store_number.text =
        GameController::ReplaceNumber(GameController::Translate("Store #999"),
                                      std::to_string(GameController::level_number)) +
        " - " + DifficultyToString(gc ? gc->store_difficulty : difficulty::easy);
    intro_next_text.text = GameController::Translate("BEGIN");
    intro_store_splash.active = true;
    sub_screen_store_intro.active = true;
    sub_screen_new_challenger.active = false;
    burning_cart.active = false;
    curr_begin_button_context = begin_button_context::store_intro;
    DimBeginButton();
}

void GUIController::DimBeginButton() {
    can_click_begin_button = false;
    begin_button_canvas_Group.alpha = 0.2f;
    start_routine(EnableBeginButton());
}

hw::Routine GUIController::EnableBeginButton() {
    co_await hw::wait_seconds(1.0);
    can_click_begin_button = true;
    begin_button_canvas_Group.alpha = 1.0f;
}

std::string GUIController::DifficultyToString(difficulty d) const {
    const glm::vec4* color = nullptr;
    const char* name = nullptr;
    switch (d) {
        case difficulty::easy:
            color = &col_easy, name = "Easy";
            break;
        case difficulty::normal:
            color = &col_normal, name = "Normal";
            break;
        case difficulty::hard:
            color = &col_hard, name = "Hard";
            break;
        case difficulty::very_hard:
            color = &col_very_hard, name = "Very Hard";
            break;
        case difficulty::extremely_hard:
            color = &col_extremely_hard, name = "Extremely Hard";
            break;
    }
    if (!color) return "???";
    return "<color=#" + Hex(*color) + ">" + GameController::Translate(name) + "</color>";
}

void GUIController::ShowCartFull() { overhead_cart_full.active = true; }

void GUIController::SetOnScreenKeyBindings(bool enable) {
    showing_key_bindings = enable;
    const std::pair<VirtualButton*, const char*> buttons[] = {
        {button_punch, "punch"}, {button_ram, "ram"}, {button_throw, "throw"}, {button_collect, "collect"}};
    for (const auto& [button, name] : buttons)
        if (button) button->SetKeyBinding(enable, name);
    KeyBindingManager* keys = KeyBindingManager::Instance;
    const std::pair<GuiWidget*, const char*> labels[] = {{&text_movement_left, "left"},
                                                         {&text_movement_right, "right"},
                                                         {&text_movement_forward, "forward"},
                                                         {&text_movement_back, "back"}};
    for (const auto& [label, name] : labels) {
        label->active = enable;
        if (enable) label->text = "[" + (keys ? keys->GetBindingString(name) : std::string("Unbound")) + "]";
    }
}
