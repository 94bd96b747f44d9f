#include "game/scenes/game_scenes.h"

#include "engine/core/engine.h"
#include "game/scenes/engine_demo_scene.h"

void RegisterGameScenes() { hw::engine().register_scene("engine-demo", BuildEngineDemoScene); }

std::string StartupSceneName() { return "engine-demo"; }
