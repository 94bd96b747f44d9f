/*
 * Drives the pages through curr_page: start() picks the first one, press_being() and PressBack()
 * move by one, and DrawPage() asks PageContent() for that number and fills whichever widgets are
 * set. Sentences and picture names are built afresh from the preferences on each draw, so a
 * changed setting shows up at the next DrawPage(). The header is handled apart by RedrawTexts(),
 * which also starts a coroutine that places the two rolls beside it. Leaving goes through
 * BeginGame(), where beginning_ lets the scene change be requested only once.
 */
#include "game/level/instructions_ctr.h"

#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/settings_control.h"
#include "game/frontend/transitions_control.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/level/dev_control.h"
#include "game/level/key_binding_manager.h"
#include "game/shop/playerselectcontrol.h"

namespace {

std::string T(const char* english) {
    return TranslationControl::TranslateInstructions(english);
}

// Only the value 1 selects the automatic texts and pictures; anything else counts as manual
// collection.
bool AutoCollect() {
    return hw::PlayerPrefs::Instance().GetInt("auto_roll_collection") == 1;
}

}  // namespace

void instructions_ctr::start() {
    RedrawTexts();
    curr_page = showing_only_manual_instructions ? 1 : 0;
    DrawPage(curr_page);
}

void instructions_ctr::RedrawTexts() {
    if (text_header)
        text_header->text =
            showing_only_manual_instructions ? T("AUTOMATIC COLLECT DISABLED") : T("HOW TO PLAY");
    start_routine(DelayedRepositionHeaderRolls());
}

hw::Routine instructions_ctr::DelayedRepositionHeaderRolls() {
    // The header text was assigned just before this routine started, so the width is read at the
    // end of the frame, once layout has had a chance to follow the new text.
    co_await hw::end_of_frame();
    if (!text_header) co_return;
    const glm::vec2 at =
        text_header->game_object().get_component<hw::RectTransform>()->anchored_position;
    // Half the header's width plus a gap of 35: a header 400 wide puts the rolls 235 to the left
    // and right of its anchor. This relies on the text being centred on that anchor.
    const float away = text_header->rendered_width() / 2 + 35.0f;
    for (auto [roll, side] : {std::pair{header_roll_L, -1.0f}, std::pair{header_roll_R, 1.0f}})
        if (hw::RectTransform* rt = roll ? roll->get_component<hw::RectTransform>() : nullptr)
            rt->anchored_position = at + glm::vec2(side * away, 0.0f);
}

std::string instructions_ctr::KeyHint(const char* binding) const {
    // KeyBindingManager::update() sets this preference to 1 once a key has been rebound, so the
    // hints appear from then on.
    if (hw::PlayerPrefs::Instance().GetInt("show_key_bindings") != 1) return "";
    std::string hint = T("([KEY_BINDING] on PC)");
    const std::string key = KeyBindingManager::Instance
                                ? KeyBindingManager::Instance->GetBindingString(binding)
                                : KeyBindingManager::UnboundText();
    // 11 is the length of "KEY_BINDING". The square brackets around it stay, so a key named K
    // gives "([K] on PC)". A translation that lacks the token is shown unchanged.
    if (size_t at = hint.find("KEY_BINDING"); at != std::string::npos) hint.replace(at, 11, key);
    return " <color=#" + playerselectcontrol::HexRgb(col_keyboard_highlight) + ">" + hint +
           "</color>";
}

instructions_ctr::Page instructions_ctr::PageContent(int page) const {
    const std::string p = sprite_prefix + "page_" + std::to_string(page);
    // Pages 3 to 5 use this for the first picture only; their second picture is the same in both
    // collection modes, and page 2 has no variants at all.
    const std::string by_collect = AutoCollect() ? "_auto" : "_manual";
    switch (page) {
        case 0:
            return {T("The goal of the game is to hoard as much toilet paper as you can..."),
                    T("... but you've got competition!"), p + "_a", p + "_b"};
        case 1:
            if (AutoCollect())
                return {T("When you find toilet paper..."), T("... stand near it to collect it"),
                        p + "_a_auto", p + "_b_auto"};
            return {
                T("When you are near toilet paper..."),
                T("... press the \"Collect\" button to add it to your cart") + KeyHint("collect"),
                p + "_a_manual", p + "_b_manual"};
        case 2:
            return {T("When your cart gets full, go to the cashier..."),
                    T("... they will take your toilet paper and give you points"), p + "_a",
                    p + "_b"};
        case 3:
            return {T("Press the \"Punch\" button...") + KeyHint("punch"),
                    T("... to knock people out of your way (enemy drops 1 toilet paper)"),
                    p + "_a" + by_collect, p + "_b"};
        case 4:
            return {T("If you have toilet paper, you can press the \"Throw\" button...") +
                        KeyHint("throw"),
                    T("... to launch one through the air (enemy drops ALL toilet paper)"),
                    p + "_a" + by_collect, p + "_b"};
        // Page 5 lands here, as would any number outside 0 to 5, though the picture names still
        // carry the number passed in.
        default:
            return {T("Press the \"Ram\" button to go fast...") + KeyHint("ram"),
                    T("... and blast through crowds"), p + "_a" + by_collect, p + "_b"};
    }
}

void instructions_ctr::DrawPage(int page) {
    const Page content = PageContent(page);
    if (text_left) text_left->text = content.left;
    if (text_right) text_right->text = content.right;
    if (img_left) img_left->sprite = content.left_sprite;
    if (img_right) img_right->sprite = content.right_sprite;
    // Drawing the manual version of page 1 is what counts as having seen it, whether it came up
    // alone or among the six pages. It is saved at once, so it holds even if the player quits
    // before beginning.
    if (page == 1 && !AutoCollect()) {
        hw::PlayerPrefs::Instance().SetInt("seen_manual_instructions", 1);
        hw::PlayerPrefs::Instance().Save();
    }
    // This must agree with the test in press_being(), or the button would say BEGIN on a page that
    // merely advances.
    const bool last = page == kLastPage || (page == 1 && showing_only_manual_instructions);
    if (text_button) text_button->text = last ? T("BEGIN") : T("NEXT") + " >";
}

void instructions_ctr::press_being() {
    if (anm_button) {
        anm_button->stop();
        anm_button->play("click_play_now");
    }
    // "Greater than 4" means page 5, the same page as kLastPage; a change in the number of pages
    // has to touch both places. curr_page is not advanced here, so a further press comes back to
    // BeginGame() and is stopped by its flag.
    if ((curr_page == 1 && showing_only_manual_instructions) || curr_page > 4) {
        BeginGame();
        return;
    }
    curr_page += 1;
    DrawPage(curr_page);
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
}

void instructions_ctr::PressBack() {
    // The manual page stands alone, so it has no page before it. Once the game is beginning, the
    // page stays put while the transition runs.
    if (showing_only_manual_instructions || curr_page == 0 || beginning_) return;
    curr_page -= 1;
    DrawPage(curr_page);
    PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
}

void instructions_ctr::BeginGame() {
    // A second press during the transition would otherwise request the scene again and replay the
    // sound and the haptic. Nothing in this class resets the flag.
    if (beginning_) return;
    beginning_ = true;
    DevControl::launched_from_menu = true;
    TransitionsControl::Go("4-MainGame", 2.0f);
    PlayClipOneShot(begin_game, 1.0f, 1.0f);
    VibrationManager::TriggerHaptic(HapticType::Soft);
}

void instructions_ctr::PressSettingsCog() {
    if (SettingsControl* settings = SettingsControl::Instance) settings->OpenSettings();
}

void instructions_ctr::RedrawOnLanguageChange() {
    // Both calls are needed: RedrawTexts() covers only the header and the placement of the rolls,
    // which depends on its new width, while DrawPage() translates the sentences and the button.
    RedrawTexts();
    DrawPage(curr_page);
}

// A clip that was not assigned is simply silent. The parameter is a copy of the caller's shared
// pointer, so moving from it leaves the member intact for the next press.
void instructions_ctr::PlayClipOneShot(Clip clip, float volume, float pitch) {
    if (clip) AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}
