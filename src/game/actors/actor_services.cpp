/*
 * Passes requests from the characters on to the HUD, the map's golden material, the launch flag
 * and the boss brain. Controllers are looked up anew on each call and nothing is cached, so a call
 * reaches whichever instance is current.
 */
#include "game/actors/actor_services.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/actors/humanoid.h"
#include "game/boss/ai_scr_boss.h"
#include "game/level/dev_control.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"
#include "game/visuals/color_scheme_controller.h"

namespace actor_services {
void ShowCartFull() {
    if (GUIController* gui = GUIController::Instance) gui->ShowCartFull();
}

void ShowBankedRolls(int collected_this_level) {
    GUIController* gui = GUIController::Instance;
    if (!gui || !gui->text_bought_count) return;
    gui->text_bought_count->text = std::to_string(collected_this_level);
    if (auto* anim = gui->text_bought_count->game_object().get_component<hw::Animation>()) {
        // Stopping first restarts the clip even when the previous banking's run has not finished.
        anim->stop();
        anim->play();
    }
}

void ShowGoldenRolls(int collected_this_level_gold) {
    GUIController* gui = GUIController::Instance;
    if (!gui) return;
    GUIController::SetActive(gui->gold_rolls_counter, true);
    // The golden-roll icon follows the number once the shop's icon tags exist.
    GUIController::SetText(gui->gold_rolls_counter_text, std::to_string(collected_this_level_gold));
}

void UseGoldenMaterial(hw::GameObject& model) {
    mapControl* map = mapControl::Instance;
    if (!map) return;
    // The material goes on before the finish, which writes into the renderer's own material list;
    // in the other order the swap could replace the values just set.
    ColorSchemeController::UseMaterial(model, map->mat_golden_rolls);
    if (auto* renderer = model.get_component<hw::MeshRenderer>()) SetGoldenFinish(*renderer);
}

void SetGoldenFinish(hw::MeshRenderer& renderer) {
    // Taken by reference, so the values land in the renderer's materials and not in copies.
    for (hw::Material& m : renderer.materials) {
        m.set_float("_Gold1", 1);
        m.set_float("_Gold3", 1);
        m.set_color("_Gradient0", {0.52f, 0.30f, 0.04f, 1.0f});
        m.set_color("_Gradient1", {1.0f, 0.76f, 0.18f, 1.0f});
        m.set_color("_Gradient2", {1.0f, 0.95f, 0.62f, 1.0f});
    }
}

bool LaunchedFromMenu() {
    return DevControl::launched_from_menu;
}

boss_clips BossClips(const humanoid& boss) {
    const auto* brain = boss.game_object().get_component<ai_scr_boss>();
    if (!brain) return {};
    // Fills boss_clips by position, so this order must match the struct's: all three are strings
    // and a swap would still compile.
    return {brain->boss_walk_anm, brain->boss_idle_anm, brain->boss_stomp_sfx};
}

}  // namespace actor_services
