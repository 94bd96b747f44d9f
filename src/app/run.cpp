#include "app/run.h"

#include "app/window_loop.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_hooks.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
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
    if (!o.data_dir.empty()) hw::set_data_dir(o.data_dir);
    hw::log::set_file(hw::data_dir() / "hoardwick.log");
    if (o.seed) hw::Random::Seed(*o.seed);
    const bool windowed = !o.headless;
    // Screenshots and headless runs are silent; the game plays through the sound device.
    hw::Audio::use_backend(windowed && o.screenshot.empty() ? hw::AudioBackend::OpenAL : hw::AudioBackend::Null);
    hw::install_engine_hooks(hw::engine());
    RegisterGameScenes();
    std::string scene = o.scene.empty() ? StartupSceneName() : o.scene;
    if (!hw::engine().load_scene_now(scene)) return 1;
    int code = windowed ? RunWindowed(o) : RunHeadless(o);
    hw::PlayerPrefs::Instance().Save();
    // The scene goes while the services it uses still exist.
    hw::Engine::reset();
    return code;
}
