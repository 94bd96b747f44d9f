/*
 * Runs the level-end screen from the events and the animated value of the canvas clips.
 * timeup_splash_complete resets the tally display, lets fixed_update circle the camera rig and
 * plays the level-over clip. While tally_points_t lies between 0 and 1, update counts the number
 * up and raises the pillar, and fixed_update shakes the pillar and starts the sparks. At 1
 * WriteResult puts up the final texts and, on a pass, stores the progress; yellow_text_set then
 * keeps the tally from running again.
 */
#include "game/level/anm_commands.h"

#include <algorithm>
#include <charconv>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/humanoid.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"
#include "game/shop/shop_popup_control.h"

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

void Paint(hw::Graphic* widget, const glm::vec4& color) {
    if (widget) widget->color = color;
}

hw::RectTransform* RectOf(hw::Image* image) {
    return image ? image->game_object().get_component<hw::RectTransform>() : nullptr;
}

}  // namespace

// Two straight lines that meet at the requirement. With 40 required, 20 collected gives -224 + 121
// * 0.5 = -163.5, and 65 collected gives -103 + 50 * 25 / 50 = -78; from 50 rolls over, the fill
// stays at the top.
float anm_commands::RollCounterFillTarget(int collected, int required) {
    if (collected <= required) {
        // A requirement of 0 counts as met, which also avoids dividing by zero.
        float f =
            required <= 0 ? 1.0f : static_cast<float>(collected) / static_cast<float>(required);
        f = std::clamp(f, 0.0f, 1.0f);
        return kFillEmpty + (kFillRequired - kFillEmpty) * f;
    }
    const float over = std::min(static_cast<float>(collected - required) / 50.0f, 1.0f);
    return kFillRequired + (kFillTop - kFillRequired) * over;
}

// Level 3 gives 3 * 45.7 = 137.1 years. The number sits between a closing and a new grey tag, so
// it takes the widget's own colour; the last grey tag is left open, and the caller must append the
// closing one.
std::string anm_commands::CleanForSentence(int level_number) {
    char buf[32];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, level_number * 45.7, std::chars_format::fixed, 1);
    const std::string grey = "<color=#D4D4D4>";
    return grey +
           TranslationControl::ReplaceNumber(
               TranslationControl::TranslateMainGame("Your bum will be clean for only 999 years."),
               "</color>" + std::string(buf, r.ptr) + grey);
}

// Hands the animation the address of tally_points_t, so a clip writes the field directly; other
// names give null.
float* anm_commands::anim_property(std::string_view name) {
    return name == "tally_points_t" ? &tally_points_t : nullptr;
}

// The strings must match the event names in the clips exactly; false tells the caller that the
// event was not handled here.
bool anm_commands::on_anim_event(const hw::AnimEvent& event) {
    const std::string_view name = event.name;
    if (name == "timeup_splash_complete")
        timeup_splash_complete();
    else if (name == "SfxCoins")
        SfxCoins();
    else if (name == "SfxClapping")
        SfxClapping();
    else if (name == "EnableRoundOverButtons")
        EnableRoundOverButtons();
    else if (name == "PianoNote")
        PianoNote();
    else if (name == "ShowGUIButtons")
        ShowGUIButtons();
    else
        return false;
    return true;
}

// Collecting exactly the required number passes. Being devoured fails whatever was collected, and
// so does a missing controller.
bool anm_commands::Failed() const {
    GameController* gc = GameController::Instance;
    return !gc || gc->PlayerDevoured() ||
           gc->collected_this_level < GameController::collect_required;
}

bool anm_commands::Sparking() const {
    return GUIController::IsActive(particles_roll_tally);
}

void anm_commands::SetSparks(bool on) {
    GUIController::SetActive(particles_roll_tally, on);
}

void anm_commands::timeup_splash_complete() {
    GameController* gc = GameController::Instance;
    GUIController* gui = GUIController::Instance;
    if (!gc || !gui) return;
    // From here on fixed_update places the rig, circling the focal point set below.
    gc->cam_disabled = true;
    spin_cam = true;
    // The map's width serves for both x and z: a map 40 wide puts the focal point at (20, 1, 20).
    const float centre = static_cast<float>(mapControl::map_w) / 2.0f;
    focal = {centre, 1.0f, centre};
    if (gc->main_camera_parent) {
        // This offset sets the circle: 10 units out and 4 above the focal point, both kept by the
        // turn around the vertical axis.
        gc->main_camera_parent->set_position(focal + glm::vec3(10.0f, 4.0f, 0.0f));
        gc->main_camera_parent->look_at(focal);
    }
    for (hw::GameObject* o : gc->ALL_HUMANS_)
        if (auto* h = o->get_component<humanoid>())
            if (h->mob_style != humanoid::mob_style_T::player &&
                h->mob_style != humanoid::mob_style_T::big_boss)
                h->input_enabled = true;
    // The buttons stay locked until EnableRoundOverButtons or PianoNote releases them.
    gc->can_press_round_end_buttons = false;
    GUIController::SetActive(gui->times_up, false);
    GUIController::SetActive(gui->level_over_splash, true);
    if (auto* canvas = game_object().get_component<hw::Animation>()) {
        canvas->stop();
        canvas->play("leveloversplash");
    }
    // Pillar, sparks and count start from zero here, because update and fixed_update leave them
    // alone while tally_points_t is 0.
    SetRollCounterFillY(0);
    SetSparks(false);
    GUIController::SetText(
        gui->text_level_number,
        TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("Store #999"),
                                          std::to_string(GameController::level_number)));
    GUIController::SetText(gui->collected_this_match, "0");
    GUIController::SetText(gui->round_over_required_text,
                           std::to_string(GameController::collect_required));
}

void anm_commands::update() {
    GameController* gc = GameController::Instance;
    GUIController* gui = GUIController::Instance;
    if (!gc || !gui || yellow_text_set) return;
    if (tally_points_t > 0.0f && tally_points_t < 1.0f) {
        // The cast rounds down, so 25 rolls at 0.5 show 12; the exact total comes from
        // WriteResult.
        GUIController::SetText(gui->collected_this_match,
                               std::to_string(static_cast<int>(
                                   tally_points_t * static_cast<float>(gc->collected_this_level))));
        SetRollCounterFillY(tally_points_t);
    }
}

void anm_commands::fixed_update() {
    GameController* gc = GameController::Instance;
    if (spin_cam && gc && gc->main_camera_parent) {
        hw::GameObject* rig = gc->main_camera_parent;
        const glm::quat turn =
            glm::angleAxis(glm::radians(kSpinDegreesPerStep), glm::vec3(0, 1, 0));
        // Turns the rig's offset from the focal point, not the rig itself, by 0.2 degrees; a full
        // circle takes 1800 steps. look_at then aims it at the centre again.
        rig->set_position(focal + turn * (rig->position() - focal));
        rig->look_at(focal);
    }
    // This check comes after the camera work, so the rig goes on circling once the results are
    // written.
    if (!gc || yellow_text_set) return;
    if (tally_points_t > 0.0f && tally_points_t < 1.0f) {
        // Shakes the pillar sideways only; its height belongs to SetRollCounterFillY, and
        // WriteResult puts x back to 0.
        if (hw::RectTransform* fill = RectOf(roll_counter_fill))
            fill->anchored_position.x = static_cast<float>(hw::Random::Range(-2, 2));
        // The shown sparks double as the mark that the tally has begun, so the vibration routine
        // is not started again on each step.
        if (!Sparking()) {
            SetSparks(true);
            start_routine(VibrateRollPillar());
        }
    } else if (tally_points_t >= 1.0f) {
        WriteResult();
    }
}

hw::Routine anm_commands::VibrateRollPillar() {
    co_await hw::end_of_frame();
    VibrationManager::TriggerHaptic(HapticType::Light);
    for (int i = 0; i < 6; i++) {
        co_await hw::wait_seconds(0.1);
        VibrationManager::TriggerHaptic(HapticType::Light);
    }
}

// Ends the tally. Everything up to the failure check happens for both outcomes; what follows it,
// the gold counter and the saved progress, is for a passed level only.
void anm_commands::WriteResult() {
    GameController* gc = GameController::Instance;
    GUIController* gui = GUIController::Instance;
    if (!gc || !gui) return;
    // Set only once both controllers are there: if one is missing, fixed_update tries again on its
    // next step. Once set, it keeps the rolls from being added to the totals twice.
    yellow_text_set = true;
    GUIController::SetText(gui->collected_this_match, std::to_string(gc->collected_this_level));
    // The clip may jump past 1 between two updates, so the pillar is put at its exact final height
    // here.
    SetRollCounterFillY(1);
    if (hw::RectTransform* fill = RectOf(roll_counter_fill)) fill->anchored_position.x = 0;
    SetSparks(false);

    const int level = GameController::level_number;
    GUIController::SetActive(gui->round_over_home_button, level > 1);
    // Level 1 has no home button, so the next button moves to x = 0 instead of standing beside it.
    if (gui->round_over_next_button)
        if (auto* rect = gui->round_over_next_button->get_component<hw::RectTransform>())
            rect->anchored_position =
                level > 1 ? glm::vec2(gui->kNextButtonBesideHome, 25.0f) : glm::vec2(0.0f, 25.0f);

    const std::string sentence = CleanForSentence(level);
    const bool failed = Failed();
    const glm::vec4& colour = failed ? gui->red_text : gui->yellow_text;
    GUIController::SetText(gui->game_over, TranslationControl::TranslateMainGame(
                                               failed ? "LEVEL FAILED." : "LEVEL PASSED"));
    // The closing tag ends the grey span that CleanForSentence leaves open, so the verdict is grey
    // as well.
    GUIController::SetText(
        gui->text_clean_for,
        sentence + " " +
            TranslationControl::TranslateMainGame(failed ? "Unacceptable." : "Keep Hoarding!") +
            "</color>");
    Paint(gui->game_over, colour);
    Paint(gui->text_clean_for, colour);
    Paint(gui->round_over_required_text, colour);
    Paint(gui->collected_this_match, colour);
    Paint(roll_required_line, colour);
    GUIController::SetText(gui->text_next_level,
                           failed ? TranslationControl::TranslateMainGame("RETRY")
                                  : TranslationControl::TranslateMainGame("NEXT") + " >");
    // A failed level leaves curr_level and both totals as they were, so the same level is played
    // again.
    if (failed) return;
    if (gc->collected_this_level_gold > 0) {
        GUIController::SetActive(gui->level_over_gold_rolls_counter, true);
        GUIController::SetText(
            gui->level_over_gold_rolls_counter_text,
            std::to_string(gc->collected_this_level_gold) + ShopPopupControl::GetTPEmojiGold());
    }
    // The level and both totals are set before the single Save, so they are written together.
    Prefs().SetInt("curr_level", level + 1);
    Prefs().SetInt("total_hoard", Prefs().GetInt("total_hoard") + gc->collected_this_level);
    Prefs().SetInt("total_hoard_gold",
                   Prefs().GetInt("total_hoard_gold") + gc->collected_this_level_gold);
    const bool saved = Prefs().Save();
    // From level 3 on the shop reminds the player of the boxes the rolls can buy.
    if (level + 1 > 2) ShopPopupControl::needs_to_show_loot_box_reminder = true;
    hw::log::info("Level " + std::to_string(level) + " passed" +
                  (saved ? "; progress saved" : "; progress kept for this run only"));
}

void anm_commands::SfxCoins() {
    AudioControl::PlayOneShot(&AudioControl::sfx_coins, 1.0f, 1.0f);
}

// Picks the sound by the result. A pass also shows the celebration particles and sets the failure
// count back to 0, so n_failures counts failures since the last pass.
void anm_commands::SfxClapping() {
    if (Failed()) {
        AudioControl::PlayOneShot(&AudioControl::lose, 1.0f, 1.0f);
        return;
    }
    AudioControl::PlayOneShot(&AudioControl::clapping, 1.0f, 1.0f);
    if (GUIController* gui = GUIController::Instance)
        GUIController::SetActive(gui->particles_level_passed, true);
    Prefs().SetInt("n_failures", 0);
    hw::log::info("n_failures=0");
}

void anm_commands::EnableRoundOverButtons() {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    // Counted before the buttons are released, so the new count is in place when the player can
    // press one.
    if (Failed()) gc->IncFailures();
    gc->can_press_round_end_buttons = true;
}

// Unlike EnableRoundOverButtons, this counts a failure without asking Failed(), so it fits only
// clips for a lost level.
void anm_commands::PianoNote() {
    AudioControl::PlayOneShot(&AudioControl::piano_note, 1.0f, 1.0f);
    if (GameController* gc = GameController::Instance) {
        gc->IncFailures();
        gc->can_press_round_end_buttons = true;
    }
}

void anm_commands::ShowGUIButtons() {
    if (GUIController* gui = GUIController::Instance) gui->ShowGUIButtons();
}

// Moves the fill from empty towards this level's own target. With the requirement just met the
// target is -103, so t = 0.5 gives -224 + 0.5 * 121 = -163.5.
void anm_commands::SetRollCounterFillY(float t) {
    GameController* gc = GameController::Instance;
    hw::RectTransform* fill = RectOf(roll_counter_fill);
    if (!gc || !fill) return;
    t = std::clamp(t, 0.0f, 1.0f);
    const float target =
        RollCounterFillTarget(gc->collected_this_level, GameController::collect_required);
    fill->anchored_position.y = kFillEmpty + t * (target - kFillEmpty);
}
