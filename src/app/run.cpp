#include "app/run.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_hooks.h"
#include "game/frontend/launch_options.h"
#include "game/scenes/game_scenes.h"

namespace {

int RunHeadless(const LaunchOptions& o) {
    hw::engine().use_virtual_clock(true);
    const double frame = 1.0 / 60.0;
    while (!hw::engine().quit_requested()) {
        if (o.seconds && hw::engine().time() + 1e-9 >= *o.seconds) break;
        hw::engine().step_frame(frame);
    }
    return 0;
}

}  // namespace

int RunGame(const LaunchOptions& o) {
    hw::install_engine_hooks(hw::engine());
    RegisterGameScenes();
    std::string scene = o.scene.empty() ? StartupSceneName() : o.scene;
    if (!hw::engine().load_scene_now(scene)) return 1;
    if (o.headless) return RunHeadless(o);
    hw::log::warning("No window backend yet: running headless");
    return RunHeadless(o);
}
