/*
 * Hands the engine a name and a builder callback for the game's scenes, and reports which one to
 * open first, a choice left to FastStart.
 */
#include "game/scenes/game_scenes.h"

#include <utility>

#include "engine/core/engine.h"
#include "game/frontend/fast_start.h"
#include "game/scenes/character_select_scene.h"
#include "game/scenes/engine_demo_scene.h"
#include "game/scenes/instructions_scene.h"
#include "game/scenes/intro_scene.h"
#include "game/scenes/main_game_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/shop_scene.h"
#include "game/scenes/transition_overlay.h"

namespace {

// Every game scene fades in and out through its own curtain.
void RegisterWithCurtain(const char* name, void (*build)(hw::Scene&)) {
    // build is captured by value because the callback runs after this call has returned. The
    // overlay is added last, once the scene's own objects exist.
    hw::engine().register_scene(name, [build](hw::Scene& scene) {
        build(scene);
        BuildTransitionOverlay(scene);
    });
}

}  // namespace

void RegisterGameScenes() {
    // Registered directly, so the demo gets no curtain.
    hw::engine().register_scene("engine-demo", BuildEngineDemoScene);
    RegisterWithCurtain("99-Intro", BuildIntroScene);
    RegisterWithCurtain("1-Menu", BuildMenuScene);
    RegisterWithCurtain("2-Characterselect", BuildCharacterSelectScene);
    RegisterWithCurtain("3-Instructions", BuildInstructionsScene);
    RegisterWithCurtain("4-MainGame", BuildMainGameScene);
    RegisterWithCurtain("5-Shop", BuildShopScene);
}

std::string StartupSceneName() {
    return FastStart::FirstScene();
}
