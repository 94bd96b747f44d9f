#include "app/run.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_hooks.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

namespace {

constexpr const char* kLevelScene = "4-MainGame";

int RunHeadless(const LaunchOptions& o) {
    hw::engine().use_virtual_clock(true);
    const double frame = 1.0 / 60.0;
    while (!hw::engine().quit_requested()) {
        if (o.seconds && hw::engine().time() + 1e-9 >= *o.seconds) break;
        hw::engine().step_frame(frame);
    }
    return 0;
}

void PrintReport() {
    if (auto line = LevelReportLine()) {
        std::fputs((*line + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace

int RunGame(const LaunchOptions& o) {
    if (o.map_level) {
        std::fputs(LevelStoreDump(*o.map_level).c_str(), stdout);
        return 0;
    }
    if (!o.data_dir.empty()) hw::set_data_dir(o.data_dir);
    hw::log::set_file(hw::data_dir() / "hoardwick.log");
    if (o.seed) hw::Random::Seed(*o.seed);
    hw::install_engine_hooks(hw::engine());
    RegisterGameScenes();
    std::string scene = o.scene;
    if (o.level) {
        // A level from the command line is played as the menu would open it.
        hw::PlayerPrefs::Instance().SetInt("curr_level", *o.level);
        scene = kLevelScene;
        DevControl::launched_from_menu = true;
    } else if (scene.empty()) {
        scene = StartupSceneName();
        DevControl::launched_from_menu = true;
    }
    if (!hw::engine().load_scene_now(scene)) return 1;
    int code = 0;
    if (o.headless) {
        code = RunHeadless(o);
    } else {
        hw::log::warning("No window backend yet: running headless");
        code = RunHeadless(o);
    }
    if (o.report) PrintReport();
    hw::PlayerPrefs::Instance().Save();
    // Unload the scene while the interface's process state still lives; at exit the statics go
    // in an order that would leave its widgets pointing into freed state.
    hw::Engine::reset();
    return code;
}
