#include "game/command_line/level_autopilot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/actors/autopilot_player.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"

void LevelAutopilot::update() {
    GameController* gc = GameController::Instance;
    GUIController* gui = GUIController::Instance;
    if (!gc || !gui) return;
    if (!gave_player_a_brain_ && gc->player_humanoid) {
        gc->player_humanoid->game_object().add_component<AutopilotPlayer>();
        gave_player_a_brain_ = true;
    }
    if (gui->can_click_begin_button && GUIController::IsActive(gui->intro_store_splash) &&
        gui->begin_button)
        gui->begin_button->press();
    if (gc->can_press_round_end_buttons) gc->press_next_level();
    if (gc->curr_level_status == level_status::finished) {
        if (ended_at_ < 0) ended_at_ = hw::Time::time();
        if (hw::Time::time() - ended_at_ >= kLingerSeconds &&
            hw::engine().pending_scene().empty()) {
            hw::log::info("Autopilot: nothing left to press; ending the run");
            hw::engine().quit();
        }
    }
}
