/*
 * Drives a run without a person at the controls by checking the game's state each frame and
 * pressing whatever button is ready. The steps are independent tests, so they can come true in any
 * frame, and nothing happens until both controllers exist.
 */
#include "game/command_line/level_autopilot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/actors/autopilot_player.h"
#include "game/actors/humanoid.h"
#include "game/consent/popup_control.h"
#include "game/frontend/launch_options.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"

void LevelAutopilot::update() {
    GameController* gc = GameController::Instance;
    GUIController* gui = GUIController::Instance;
    if (!gc || !gui) return;
    // The player may appear some frames later, so this is tried until it succeeds; the flag then
    // prevents a second brain.
    if (!gave_player_a_brain_ && gc->player_humanoid) {
        gc->player_humanoid->game_object().add_component<AutopilotPlayer>();
        gave_player_a_brain_ = true;
    }
    if (gui->can_click_begin_button && GUIController::IsActive(gui->intro_store_splash) &&
        gui->begin_button)
        gui->begin_button->press();
    PopupControl* popup = PopupControl::Instance;
    const bool last = GameController::level_number >= LaunchOptions::Current().until_level;
    // A skip offered is taken, so that a run keeps moving on through the levels.
    if (popup && popup->IsQuestion() && !last) popup->PressYesOnProcessingResultMessage();
    // An open question is answered before the next level is asked for, so both are not pressed for
    // the same popup.
    if (gc->can_press_round_end_buttons && !last && !(popup && popup->IsQuestion()))
        gc->press_next_level();
    // The last level ends the run once its tally has been written and saved.
    if (gc->can_press_round_end_buttons && last) {
        // A negative time means the end has not been seen yet. The clock starts once, and the run
        // ends at least three seconds later, when no scene change is pending.
        if (ended_at_ < 0) ended_at_ = hw::Time::time();
        if (hw::Time::time() - ended_at_ >= kLingerSeconds &&
            hw::engine().pending_scene().empty()) {
            hw::log::info("Autopilot: nothing left to press; ending the run");
            hw::engine().quit();
        }
    }
}
