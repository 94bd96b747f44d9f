/*
 * Switches the level's HUD and intro screens on and off and fills their texts. ResetGUI hides the
 * groups and remembers the stick, ShowIntro picks a screen from the level's style, and
 * ShowGUIButtons later brings in the HUD. Every intro step records in curr_begin_button_context
 * what the shared begin button stands for and blocks that button for a second. The same context
 * decides whether a challenger portrait that arrives late may still be drawn. Work that depends on
 * a text's drawn width runs in routines that wait for the end of the frame.
 */
#include "game/level/gui_controller.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/cashier_line.h"
#include "game/cosmetics/character_loadout.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/key_binding_manager.h"
#include "game/level/level_progression.h"
#include "game/level/lore_text.h"
#include "game/level/pc_detector.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"

namespace {

std::string Hex(const glm::vec4& c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {c.x, c.y, c.z}) {
        // Clamping keeps v within 0 to 255, so v >> 4 stays within the 16 digits.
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

// A null group counts as hidden.
bool GUIController::IsActive(const hw::GameObject* group) {
    return group && group->active_self();
}

// These labels depend on nothing but the language, so they are filled once here. Texts that carry
// the level number are filled when their screen is shown.
void GUIController::start() {
    SetText(cart_full_upper_text, TranslationControl::TranslateMainGame("CART FULL!"));
    SetText(cart_full_lower_text, TranslationControl::TranslateMainGame("GO TO CHECKOUT"));
    SetText(times_up_text, TranslationControl::TranslateMainGame("Store Closed!"));
    SetText(text_round_over_splash_collected_header,
            TranslationControl::TranslateMainGame("COLLECTED"));
    SetText(text_round_over_splash_required_header,
            TranslationControl::TranslateMainGame("REQUIRED"));
}

// Hides both the HUD and the end-of-level groups, so a screen shown afterwards starts from an
// empty canvas. Null entries are skipped by SetActive.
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
    // The developer buttons show when the level was not launched from the menu.
    SetActive(dev_buttons, !DevControl::launched_from_menu);
    // The stick waits for the store to open, so that it never covers the intro screens.
    if (GameController* gc = GameController::Instance; gc && gc->joystick) {
        // The state has to be read before the stick is hidden, because ShowGUIButtons restores the
        // stick from it. Call this once per intro: a second call before ShowGUIButtons would read
        // the hidden stick, store false, and the stick would not come back.
        stick_wanted_ = gc->joystick->game_object().active_self();
        gc->joystick->game_object().set_active(false);
    }
}

// Reads the stored setting on each call. The collect button itself is never moved, so repeated
// calls with automatic collection on put the throw button in the same place.
void GUIController::LayoutButtons() {
    if (!button_collect) return;
    hw::GameObject& collect = button_collect->game_object();
    if (hw::PlayerPrefs::Instance().GetInt("auto_roll_collection") != 1) {
        collect.set_active(true);
        return;
    }
    if (button_throw) {
        auto* from = collect.get_component<hw::RectTransform>();
        auto* to = button_throw->game_object().get_component<hw::RectTransform>();
        if (from && to) to->anchored_position = from->anchored_position;
    }
    collect.set_active(false);
}

// Plays the devoured clips and fills that screen's texts. It does not activate devoured_splash
// itself.
void GUIController::OnDevoured() {
    if (hw::Animation* buttons =
            anm_gui_buttons ? anm_gui_buttons->get_component<hw::Animation>() : nullptr) {
        // Stopping first cuts off a clip that may still be running, such as the one that brought
        // the buttons in.
        buttons->stop();
        buttons->play("hide-gui-buttons");
    }
    if (hw::Animation* canvas = mainCanvas ? mainCanvas->get_component<hw::Animation>() : nullptr) {
        canvas->stop();
        canvas->play("gui-on-devoured");
    }
    SetText(text_next_level_devoured, TranslationControl::TranslateMainGame("RETRY"));
    SetText(game_over_devoured, TranslationControl::TranslateMainGame("LEVEL FAILED."));
    if (game_over_devoured) game_over_devoured->color = red_text;
    // The 999 in the translation key marks where the number goes, so translators can place it
    // freely. On level 12 the English text reads "Store #12".
    SetText(text_level_number_devoured,
            TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("Store #999"),
                                              std::to_string(GameController::level_number)));
    // The icon is borrowed from the ordinary level-end screen, so that image must have its sprite
    // before this runs.
    if (round_end_store_icon_devoured && round_end_store_icon)
        round_end_store_icon_devoured->sprite = round_end_store_icon->sprite;
}

// The order matters: the buttons are laid out before their groups appear, and the key labels come
// last because their height depends on the stick.
void GUIController::ShowGUIButtons() {
    LayoutButtons();
    // Must stay ahead of SetOnScreenKeyBindings, which checks whether the stick is active. The
    // other way round, the keys would be put at 60 instead of 400, where the stick then appears.
    if (GameController* gc = GameController::Instance; gc && gc->joystick && stick_wanted_)
        gc->joystick->game_object().set_active(true);
    for (hw::GameObject* g :
         {top_center, top_left, level_n, top_right, bottom_left_buttons, bottom_right_buttons})
        SetActive(g, true);
    if (anm_gui_buttons)
        if (auto* buttons = anm_gui_buttons->get_component<hw::Animation>())
            buttons->play("show-gui-buttons");
    SetOnScreenKeyBindings(hw::PlayerPrefs::Instance().GetInt("show_key_bindings") == 1);
}

// The style depends on the level number and on whether the game runs on a PC, so the same level
// may open differently on another platform.
void GUIController::ShowIntro() {
    const LevelStyle style =
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC());
    switch (style.Type) {
        case LevelStyle::LevelStyleType::Character:
            ShowIntroNewChallenger();
            break;
        case LevelStyle::LevelStyleType::Lore:
            ShowIntroLore(style.LoreId);
            break;
        // A boss level uses the ordinary store splash and differs here by the log line alone.
        case LevelStyle::LevelStyleType::Boss:
            hw::log::info("BOSS!");
            ShowIntroStoreSplash();
            break;
        case LevelStyle::LevelStyleType::None:
            ShowIntroStoreSplash();
            break;
    }
}

void GUIController::ShowIntroStoreSplash() {
    AudioControl::PlayOneShot(&AudioControl::clip_gong, 0.666f, 1.0f);
    GameController* gc = GameController::Instance;
    // Without a game controller the difficulty falls back to easy, so the header still gets a
    // complete text.
    SetText(intro_store_number,
            TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("Store #999"),
                                              std::to_string(GameController::level_number)) +
                " - " + DifficultyToString(gc ? gc->store_difficulty : difficulty::easy));
    SetText(intro_next_text, TranslationControl::TranslateMainGame("BEGIN"));
    // Made transparent before the group is activated, so the splash does not appear at full
    // strength first.
    if (store_intro_splash_canvas_group) store_intro_splash_canvas_group->alpha = 0.0f;
    SetActive(intro_store_splash, true);
    SetActive(sub_screen_store_intro, true);
    SetActive(sub_screen_new_challenger, false);
    SetActive(burning_cart, false);
    if (sub_screen_store_intro)
        if (auto* reveal = sub_screen_store_intro->get_component<hw::Animation>()) reveal->play();
    curr_begin_button_context = begin_button_context::store_intro;
    DimBeginButton();
    // Started after the header text is set, since the routine sizes the background to that text.
    start_routine(RedrawIntroHeaderBg());
}

namespace {

// Where the challenger stands: alone in the middle while hidden, to the left of its story after.
constexpr glm::vec2 kChallengerCentre{0.0f, -8.0f};
constexpr glm::vec2 kChallengerBeside{-370.0f, -8.0f};

}  // namespace

// Moves the model and its background separately. An object that is null or has no rect transform
// is skipped.
void GUIController::PlaceChallenger(glm::vec2 model_bg, glm::vec2 model) {
    for (auto [object, at] : {std::pair{section_new_challenger_model_bg, model_bg},
                              std::pair{section_new_challenger_model, model}})
        if (auto* rect = object ? object->get_component<hw::RectTransform>() : nullptr)
            rect->anchored_position = at;
}

// First of two steps: a dark figure in the middle with no name or story. RevealNewChallenger does
// the second step on the same sub-screen.
void GUIController::ShowIntroNewChallenger() {
    SetText(intro_store_number,
            TranslationControl::TranslateMainGame("A New Challenger Approaches..."));
    SetText(intro_next_text, TranslationControl::TranslateMainGame("REVEAL"));
    SetActive(intro_store_splash, true);
    SetActive(sub_screen_new_challenger, true);
    for (hw::GameObject* g :
         {sub_screen_store_intro, particles_reveal, burning_cart, section_new_challenger_lore})
        SetActive(g, false);
    PlaceChallenger(kChallengerCentre, kChallengerCentre);
    SetActive(section_new_challenger_model, true);
    // A blank figure until the reveal: a dark silhouette.
    if (new_challenger_figure) new_challenger_figure->color = {0.05f, 0.04f, 0.09f, 1.0f};
    // Both portraits are requested now, so the real one may already be there when the player
    // presses REVEAL.
    RequestChallengerPictures(
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC())
            .CharacterId);
    curr_begin_button_context = begin_button_context::new_challenger_approaches_reveal;
    DimBeginButton();
    start_routine(RedrawIntroHeaderBg());
}

// Second step of the challenger intro. It relies on ShowIntroNewChallenger having opened the
// screen and requested the portraits, and looks the style up again to get the character's name and
// story.
void GUIController::RevealNewChallenger() {
    AudioControl::PlayOneShot(&AudioControl::reveal, 1.0f, 1.0f);
    const LevelStyle style =
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC());
    // White cancels the dark tint, so the portrait shows in its own colours.
    if (new_challenger_figure) new_challenger_figure->color = {1.0f, 1.0f, 1.0f, 1.0f};
    const CharacterLoadout challenger = LoadoutManager::GetLoadoutById(style.CharacterId);
    SetText(text_new_challenger_name, challenger.Name);
    SetText(text_new_challenger_body, challenger.Description);
    // The portrait may still be null here. Then the figure keeps its current sprite, and the
    // request's callback replaces it later.
    ShowChallengerPicture(challenger_picture_);
    SetActive(section_new_challenger_lore, true);
    PlaceChallenger(kChallengerBeside, kChallengerBeside);
    SetActive(particles_reveal, true);
    SetText(intro_next_text, TranslationControl::TranslateMainGame("NEXT") + " >");
    // From here on a late character portrait is drawn on arrival, while a late blank one is stored
    // but no longer drawn.
    curr_begin_button_context = begin_button_context::new_challenger_approaches_continue;
    DimBeginButton();
}

// Requests two portraits whose callbacks may come in either order. Both callbacks capture this, so
// they must not run once the controller is destroyed. Without a screenshot taker the figure keeps
// the sprite it has.
void GUIController::RequestChallengerPictures(int character_id) {
    ItemScreenshotTaker* taker = ItemScreenshotTaker::Instance;
    if (!taker) return;
    // The teaser figure has no eyes, mouth, body item or hair, so its outline gives away nothing
    // of the character.
    CharacterLoadout blank;
    blank.Eyes = "eyes-none";
    blank.Mouth = "mouth-none";
    blank.Body = "body-none";
    blank.Hair = "hair-none";
    blank.IntroAnimation = "emote-intro-granny";
    taker->RequestCharacterScreenshot(
        blank,
        [this](ItemPicturePtr p) {
            challenger_blank_picture_ = std::move(p);
            // Without this check a blank figure arriving after the reveal would replace the
            // revealed character.
            if (curr_begin_button_context == begin_button_context::new_challenger_approaches_reveal)
                ShowChallengerPicture(challenger_blank_picture_);
        },
        &game_object());
    taker->RequestCharacterScreenshot(
        LoadoutManager::GetLoadoutById(character_id),
        [this](ItemPicturePtr p) {
            challenger_picture_ = std::move(p);
            // If the portrait arrives before the reveal, it is just kept and RevealNewChallenger
            // draws it. If it arrives after, it is drawn here. Drawing it early would spoil the
            // teaser.
            if (curr_begin_button_context ==
                begin_button_context::new_challenger_approaches_continue)
                ShowChallengerPicture(challenger_picture_);
        },
        &game_object());
}

// A null picture leaves the current sprite in place, so callers need not check whether a portrait
// has arrived.
void GUIController::ShowChallengerPicture(const std::shared_ptr<ItemPicture>& picture) {
    if (new_challenger_figure && picture) new_challenger_figure->sprite = picture->sprite_name();
}

// Reuses the challenger sub-screen for a story page: the name label holds the day and the body
// label the lore text.
void GUIController::ShowIntroLore(int lore_id) {
    SetText(intro_store_number, TranslationControl::TranslateMainGame("Lore"));
    SetText(intro_next_text, TranslationControl::TranslateMainGame("NEXT") + " >");
    for (hw::GameObject* g :
         {intro_store_splash, sub_screen_new_challenger, burning_cart, section_new_challenger_lore})
        SetActive(g, true);
    SetActive(sub_screen_store_intro, false);
    SetActive(particles_reveal, false);
    PlaceChallenger(kChallengerBeside, kChallengerBeside);
    curr_begin_button_context = begin_button_context::lore;
    SetText(text_new_challenger_name,
            TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("Day 999"),
                                              std::to_string(GameController::level_number)));
    // The loader is passed in as a function, so LoreText gets its resources through the caller.
    SetText(text_new_challenger_body,
            LoreText::GetLore(lore_id, hw::PlayerPrefs::Instance().GetString("lang"),
                              [](const std::string& name) { return hw::Resources::Load(name); }));
    // Hides the figure, as a lore page has no character. The background object was moved above,
    // but its own active state is left alone.
    SetActive(section_new_challenger_model, false);
    DimBeginButton();
    start_routine(RedrawIntroHeaderBg());
}

// Fits the header background to the title, with 40 units added in total: a title 300 wide gets a
// background of 340.
hw::Routine GUIController::RedrawIntroHeaderBg() {
    // The title was changed in this frame, so its width is measured once the frame has ended.
    // Measured at once, it could still be that of the previous text.
    co_await hw::end_of_frame();
    if (!intro_header_bg || !intro_store_number) co_return;
    if (auto* rect = intro_header_bg->game_object().get_component<hw::RectTransform>())
        rect->set_width(intro_store_number->rendered_width() + 40.0f);
}

// Blocks the begin button whenever its meaning changes, so a quick second press need not carry
// over to the next screen. The flag is what counts for input; the alpha just shows it.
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

// Returns the translated title wrapped in a colour tag, for labels that read such markup. For easy
// the tag opens with <color=#59D959>.
std::string GUIController::DifficultyToString(difficulty d) const {
    // The order must match the values of difficulty, because the value is used as the index. A new
    // difficulty with a title needs a colour here too.
    const glm::vec4* const colors[] = {&col_easy, &col_normal, &col_hard, &col_very_hard,
                                       &col_extremely_hard};
    const std::optional<std::string_view> name = DifficultyTitle(d);
    // Returning here keeps a value without a title from reaching the colour lookup.
    if (!name) return "???";
    return "<color=#" + Hex(*colors[static_cast<size_t>(d)]) + ">" +
           TranslationControl::TranslateMainGame(*name) + "</color>";
}

void GUIController::ShowCartFull() {
    SetActive(overhead_cart_full, true);
    if (overhead_cart_full)
        if (auto* bounce = overhead_cart_full->get_component<hw::Animation>()) {
            // Stopped first so that the bounce starts afresh if the sign is shown again while it
            // is still playing.
            bounce->stop();
            bounce->play();
        }
    if (CashierLine* line = CashierLine::Instance) line->StartRenderingLine();
    // Drops a repositioning still waiting from an earlier call, so that one at most is pending.
    if (reposition_cart_full_rolls) stop_routine(reposition_cart_full_rolls);
    reposition_cart_full_rolls = start_routine(RepositionCartFullRolls());
}

// Puts the two roll images on either side of the upper text, whose width varies with the language.
hw::Routine GUIController::RepositionCartFullRolls() {
    co_await hw::end_of_frame();
    // The wait is over and the rest runs without a break, so the handle is cleared before the
    // early exits below. ShowCartFull then has no finished routine to stop.
    reposition_cart_full_rolls = {};
    if (!cart_full_upper_text) co_return;
    auto* text = cart_full_upper_text->game_object().get_component<hw::RectTransform>();
    if (!text) co_return;
    // Half the text's width plus a 40 unit gap: for a text 200 wide, the rolls sit 140 to the left
    // and right of its position.
    const float offset = cart_full_upper_text->rendered_width() / 2.0f + 40.0f;
    for (auto [roll, side] :
         {std::pair{cart_full_tp_left, -1.0f}, std::pair{cart_full_tp_right, 1.0f}})
        if (auto* rect = roll ? roll->game_object().get_component<hw::RectTransform>() : nullptr)
            rect->anchored_position = text->anchored_position + glm::vec2(side * offset, 0.0f);
}

// Applies the setting to the four action buttons and the four movement labels. The cluster's
// height is worked out even when the labels are being hidden.
void GUIController::SetOnScreenKeyBindings(bool enable) {
    showing_key_bindings = enable;
    // The key cluster sits where the stick would be, or above it when the stick is shown.
    GameController* gc = GameController::Instance;
    // Read at the time of the call, so this has to be called again if the stick is shown or hidden
    // later.
    const bool stick_shown = gc && gc->joystick && gc->joystick->game_object().active_self();
    if (bottom_left_buttons)
        if (auto* rect = bottom_left_buttons->get_component<hw::RectTransform>())
            rect->anchored_position.y = stick_shown ? kKeysAboveStick : kKeysAtStick;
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
        // A hidden label keeps its old text; the binding is read afresh when labels are enabled
        // again.
        if (!enable) continue;
        // Appended to a fresh string: GCC 12 warns falsely (-Wrestrict) on "[" + std::string.
        std::string shown(1, '[');
        // A binding shown as W gives "[W]". Without a key binding manager the unbound text goes
        // between the brackets.
        shown.append(keys ? keys->GetBindingString(name) : KeyBindingManager::UnboundText())
            .push_back(']');
        label->text = std::move(shown);
    }
}
