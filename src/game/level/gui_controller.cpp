#include "game/level/gui_controller.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/key_binding_manager.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"
#include "game/level/virtual_button.h"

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

void GUIController::SetActive(hw::GameObject* group, bool active) {
    if (group) group->set_active(active);
}

void GUIController::SetText(hw::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

bool GUIController::IsActive(const hw::GameObject* group) {
    return group && group->active_self();
}

void GUIController::start() {
    SetText(cart_full_upper_text, TranslationControl::TranslateMainGame("CART FULL!"));
    SetText(cart_full_lower_text, TranslationControl::TranslateMainGame("GO TO CHECKOUT"));
    SetText(times_up_text, TranslationControl::TranslateMainGame("Store Closed!"));
    SetText(text_round_over_splash_collected_header,
            TranslationControl::TranslateMainGame("COLLECTED"));
    SetText(text_round_over_splash_required_header,
            TranslationControl::TranslateMainGame("REQUIRED"));
    if (mainCanvas)
        if (auto* canvas = mainCanvas->get_component<hw::Animation>())
            canvas->on_event("ShowGUIButtons", [this](const hw::AnimEvent&) { ShowGUIButtons(); });
}

void GUIController::ResetGUI() {
    for (hw::GameObject* g : {top_center,
                              intro_text,
                              bottom_right_buttons,
                              bottom_left_buttons,
                              top_left,
                              level_n,
                              top_right,
                              times_up,
                              level_over_splash,
                              devoured_splash,
                              intro_store_splash,
                              gold_rolls_counter,
                              level_over_gold_rolls_counter,
                              rating_window,
                              rating_stars,
                              rating_spinner,
                              rating_yes_no,
                              overhead_cart_full,
                              loading_spinner,
                              boss_intro_text_parent,
                              particles_level_passed})
        SetActive(g, false);
    SetActive(dev_buttons, !DevControl::launched_from_menu);
}

void GUIController::ShowGUIButtons() {
    for (hw::GameObject* g :
         {top_center, top_left, level_n, top_right, bottom_left_buttons, bottom_right_buttons})
        SetActive(g, true);
    if (anm_gui_buttons)
        if (auto* buttons = anm_gui_buttons->get_component<hw::Animation>())
            buttons->play("show-gui-buttons");
    SetOnScreenKeyBindings(hw::PlayerPrefs::Instance().GetInt("show_key_bindings") == 1);
}

void GUIController::ShowIntro() {
    const LevelStyle style =
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC());
    if (style.Type == LevelStyle::LevelStyleType::Boss) hw::log::info("BOSS!");
    // The new-challenger and lore pages need the character models; the store splash stands in.
    ShowIntroStoreSplash();
}

void GUIController::ShowIntroStoreSplash() {
    AudioControl::PlayOneShot(&AudioControl::clip_gong, 0.666f, 1.0f);
    GameController* gc = GameController::Instance;
    SetText(intro_store_number,
            TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("Store #999"),
                                              std::to_string(GameController::level_number)) +
                " - " + DifficultyToString(gc ? gc->store_difficulty : difficulty::easy));
    SetText(intro_next_text, TranslationControl::TranslateMainGame("BEGIN"));
    SetActive(intro_store_splash, true);
    SetActive(sub_screen_store_intro, true);
    SetActive(sub_screen_new_challenger, false);
    SetActive(burning_cart, false);
    if (sub_screen_store_intro)
        if (auto* reveal = sub_screen_store_intro->get_component<hw::Animation>()) reveal->play();
    curr_begin_button_context = begin_button_context::store_intro;
    DimBeginButton();
}

void GUIController::DimBeginButton() {
    can_click_begin_button = false;
    if (begin_button_canvas_Group) begin_button_canvas_Group->alpha = 0.2f;
    start_routine(EnableBeginButton());
}

hw::Routine GUIController::EnableBeginButton() {
    co_await hw::wait_seconds(1.0);
    can_click_begin_button = true;
    if (begin_button_canvas_Group) begin_button_canvas_Group->alpha = 1.0f;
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
    return "<color=#" + Hex(*color) + ">" + TranslationControl::TranslateMainGame(name) +
           "</color>";
}

void GUIController::ShowCartFull() {
    SetActive(overhead_cart_full, true);
}

void GUIController::SetOnScreenKeyBindings(bool enable) {
    showing_key_bindings = enable;
    const std::pair<VirtualButton*, const char*> buttons[] = {{button_punch, "punch"},
                                                              {button_ram, "ram"},
                                                              {button_throw, "throw"},
                                                              {button_collect, "collect"}};
    for (const auto& [button, name] : buttons)
        if (button) button->SetKeyBinding(enable, name);
    KeyBindingManager* keys = KeyBindingManager::Instance;
    const std::pair<hw::Text*, const char*> labels[] = {{text_movement_left, "left"},
                                                        {text_movement_right, "right"},
                                                        {text_movement_forward, "forward"},
                                                        {text_movement_back, "back"}};
    for (const auto& [label, name] : labels) {
        if (!label) continue;
        label->game_object().set_active(enable);
        if (!enable) continue;
        // Appended to a fresh string: GCC 12 warns falsely (-Wrestrict) on "[" + std::string.
        std::string shown(1, '[');
        shown.append(keys ? keys->GetBindingString(name) : std::string("Unbound")).push_back(']');
        label->text = std::move(shown);
    }
}
