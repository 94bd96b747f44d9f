/*
 * Runs the screen where the player picks a starting character. Stepping through the loadouts
 * copies the shown one into the chosen_ fields and redraws the model, and accepting writes those
 * same fields to the preferences, unlocks the items and moves on to the next scene. What is saved
 * is thus whatever set_character loaded last. A language change reloads the loadouts and rebuilds
 * the texts around the current character.
 */
#include "game/shop/playerselectcontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/settings_control.h"
#include "game/frontend/transitions_control.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"

void playerselectcontrol::start() {
    set_character(0);
    PlayClipOneShot(sfx_wrestle_bell, 0.333f, 1.0f);
    RedrawTexts();
}

// Gives six hex digits for a rich-text colour tag and drops alpha. Channels are clamped and then
// rounded, so (1, 0.5, 0) becomes FF8000.
std::string playerselectcontrol::HexRgb(glm::vec4 color) {
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Six digits and the terminator need seven bytes; the clamp above keeps each channel to two
    // digits.
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return out;
}

// Shows a loadout and makes it the pending choice. It does not update curr_character, so callers
// that step through the list must do that themselves.
void playerselectcontrol::set_character(int char_id) {
    const CharacterLoadout l = LoadoutManager::GetLoadoutById(char_id);
    if (char_name_text) char_name_text->text = l.Name;
    if (char_description)
        char_description->text =
            TranslationControl::TranslateCharacterSelect("AGE") + ": <b><color=#" +
            HexRgb(col_highlight_age) + ">" + std::to_string(l.Age) + "</color></b>\n" +
            TranslationControl::TranslateCharacterSelect("IQ") + ": <b><color=#" +
            HexRgb(col_highlight_iq) + ">" + TranslationControl::TranslateCharacterSelect(l.IQ) +
            "</color></b>\n" + l.Description;
    // PressAccept reads these fields rather than the loadout, so a new kind of item has to be
    // copied here as well as saved there.
    chosen_name = l.Name;
    chosen_eyes = l.Eyes;
    chosen_mouth = l.Mouth;
    chosen_body = l.Body;
    chosen_hair = l.Hair;
    chosen_emote = l.IntroAnimation;
    chosen_eyes_variant = l.EyesVariant;
    chosen_mouth_variant = l.MouthVariant;
    chosen_body_variant = l.BodyVariant;
    chosen_hair_variant = l.HairVariant;
    chosen_emote_variant = l.IntroVariant;
    if (main_model)
        main_model->RedrawModel(chosen_eyes, chosen_mouth, chosen_body, chosen_hair, chosen_emote,
                                "", chosen_eyes_variant, chosen_mouth_variant, chosen_body_variant,
                                chosen_hair_variant, chosen_emote_variant, 0, "");
}

void playerselectcontrol::press_character_change(int dir) {
    const int last = LoadoutManager::GetNumStartLoadouts() - 1;
    curr_character += dir;
    // Stepping past either end goes to the opposite end: with five loadouts, 4 plus 1 becomes 0
    // and 0 minus 1 becomes 4. A larger overshoot also lands on the end, not on a remainder.
    if (curr_character < 0) curr_character = last;
    if (curr_character > last) curr_character = 0;
    set_character(curr_character);
    PlayClipOneShot(sfx_preview, 0.2f, hw::Random::Range(0.8f, 1.2f));
}

void playerselectcontrol::PressAccept() {
    // The flag is not cleared here, so a second press neither saves again nor starts another
    // transition.
    if (accepted_) return;
    accepted_ = true;
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    prefs.SetInt("created_character", 1);
    prefs.SetString("name", chosen_name);
    prefs.SetString("eyes", chosen_eyes);
    prefs.SetString("mouth", chosen_mouth);
    prefs.SetString("body", chosen_body);
    prefs.SetString("hair", chosen_hair);
    prefs.SetString("emote", chosen_emote);
    // The cart is not part of the choice: everyone starts with this one at variant 0, and it is
    // unlocked below to match.
    prefs.SetString("cart", "cart-ol reliable");
    prefs.SetInt("eyes_variant", chosen_eyes_variant);
    prefs.SetInt("mouth_variant", chosen_mouth_variant);
    prefs.SetInt("body_variant", chosen_body_variant);
    prefs.SetInt("hair_variant", chosen_hair_variant);
    prefs.SetInt("emote_variant", chosen_emote_variant);
    prefs.SetInt("cart_variant", 0);
    prefs.Save();
    // Each chosen item is unlocked in its chosen variant, so the saved outfit consists of items
    // the player owns.
    for (auto [key, variant] :
         {std::pair{chosen_body, chosen_body_variant}, std::pair{chosen_eyes, chosen_eyes_variant},
          std::pair{chosen_mouth, chosen_mouth_variant},
          std::pair{chosen_hair, chosen_hair_variant},
          std::pair{chosen_emote, chosen_emote_variant}})
        SkinsControl::UnlockEquipmentAndCorrespondingMultiUnlocks(key, variant);
    // These basics are granted whatever was picked; one may repeat an item from the loop above.
    for (const char* key : {"cart-ol reliable", "emote-stationary", "hair-none"})
        SkinsControl::UnlockEquipmentAndCorrespondingMultiUnlocks(key, 0);
    TransitionsControl::Go("3-Instructions", 1.0f);
    if (button_anm) {
        // Stopping first ends any clip still playing before the click animation starts.
        button_anm->stop();
        button_anm->play("click_play_now");
    }
    // Without this check an empty list would be indexed.
    if (!punch_effects.empty())
        PlayClipOneShot(punch_effects[hw::Random::Range(0, static_cast<int>(punch_effects.size()))],
                        1.0f, 1.0f);
    VibrationManager::TriggerHaptic(HapticType::Soft);
}

void playerselectcontrol::PressSettingsCog() {
    if (SettingsControl* settings = SettingsControl::Instance) settings->OpenSettings();
}

void playerselectcontrol::RedrawOnLanguageChange() {
    // Must come before set_character, which looks the loadout up again. The index is kept, so the
    // same character stays on screen.
    LoadoutManager::ClearLoadouts();
    set_character(curr_character);
    RedrawTexts();
}

void playerselectcontrol::RedrawTexts() {
    if (text_accept) text_accept->text = TranslationControl::TranslateCharacterSelect("ACCEPT");
    if (text_about_header)
        text_about_header->text = TranslationControl::TranslateCharacterSelect("ABOUT");
    if (text_pick_a_hoarder)
        text_pick_a_hoarder->text = TranslationControl::TranslateCharacterSelect("PICK A HOARDER");
    // The header has just received new text, so the rolls beside it need placing again.
    start_routine(PlaceHeaderRolls());
}

hw::Routine playerselectcontrol::PlaceHeaderRolls() {
    // The wait lets the new header text be laid out before its width is measured.
    co_await hw::end_of_frame();
    if (!text_pick_a_hoarder) co_return;
    const glm::vec2 at =
        text_pick_a_hoarder->game_object().get_component<hw::RectTransform>()->anchored_position;
    // Half the text width plus a gap of 35: a header 400 wide puts the rolls 235 to either side of
    // its position.
    const float away = text_pick_a_hoarder->rendered_width() * 0.5f + 35.0f;
    // A missing roll, or one without a RectTransform, is skipped and the other is still placed.
    for (auto [roll, side] : {std::pair{header_roll_L, -1.0f}, std::pair{header_roll_R, 1.0f}})
        if (hw::RectTransform* rt = roll ? roll->get_component<hw::RectTransform>() : nullptr)
            rt->anchored_position = at + glm::vec2(side * away, 0.0f);
}

// An unset clip is silently skipped, so callers need not check their sounds.
void playerselectcontrol::PlayClipOneShot(Clip clip, float volume, float pitch) {
    if (clip) AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}
