#include "game/scenes/game_scenes.h"

#include "engine/core/engine.h"
#include "game/scenes/engine_demo_scene.h"
#include "game/scenes/front_end_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "game/scenes/shop_scene.h"

void RegisterGameScenes() {
    hw::engine().register_scene("engine-demo", BuildEngineDemoScene);
    hw::engine().register_scene("1-Menu", BuildMenuScene);
    hw::engine().register_scene("4-MainGame", BuildMainGameScene);
    hw::engine().register_scene("5-Shop", BuildShopScene);
}

// Until the front end exists a plain start opens the level that "curr_level" names.
std::string StartupSceneName() {
    return "4-MainGame";
}
