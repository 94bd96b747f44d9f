#include "app/run.h"

#include <cstdio>
#include <cstdlib>

#include "app/window_loop.h"
#include "engine/audio/audio.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_hooks.h"
#include "engine/platform/cache_dir.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/picture_cache.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/save_queue.h"
#include "engine/render/frame_stats.h"
#include "game/command_line/level_reporter.h"
#include "game/command_line/level_store_dump.h"
#include "game/consent/age_gate.h"
#include "game/frontend/fast_start.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/mapgen/map_saver_loader.h"
#include "game/scenes/game_scenes.h"
#include "game/shop/shop_purchase.h"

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

// A headless run ends once its saves are on disk and its report is out: the scene, the caches
// and the libraries are left for the system to take back whole, not taken apart piece by piece.
// A build with the leak checker still takes everything apart, so that what it finds is real.
void EndHeadlessRun(int code) {
#ifndef __SANITIZE_ADDRESS__
    std::fflush(nullptr);
    std::_Exit(code);
#else
    (void)code;
#endif
}

// --frame-stats: the report lines read the rendered run's statistics while it lasts.
struct CurrentFrameStats {
    explicit CurrentFrameStats(const hw::FrameStats* stats) { hw::FrameStats::set_current(stats); }
    ~CurrentFrameStats() { hw::FrameStats::set_current(nullptr); }
    CurrentFrameStats(const CurrentFrameStats&) = delete;
    CurrentFrameStats& operator=(const CurrentFrameStats&) = delete;
};

}  // namespace

int RunGame(const LaunchOptions& o) {
    if (o.map_level) {
        std::fputs(LevelStoreDump(*o.map_level).c_str(), stdout);
        return 0;
    }
    if (!o.map_file.empty()) {
        std::string error;
        DevControl::map_file = MapSaverLoader::ReadMapFile(o.map_file, error);
        if (!DevControl::map_file) {
            std::fputs(("hoardwick: " + error + "\n").c_str(), stderr);
            return 1;
        }
    }
    if (!o.data_dir.empty()) hw::set_data_dir(o.data_dir);
    hw::log::set_file(hw::data_dir() / "hoardwick.log");
    // The game goes on while its saves wait for the disk.
    hw::SaveQueue::SetInBackground(true);
    if (o.seed) hw::Random::Seed(*o.seed);
    const bool windowed = !o.headless;
    // Screenshots and headless runs are silent and synthesise nothing; the game plays through
    // the sound device, synthesising each sound once and keeping it for later runs.
    const bool audible = windowed && o.screenshot.empty();
    hw::Audio::use_backend(audible ? hw::AudioBackend::OpenAL : hw::AudioBackend::Null);
    hw::ClipSynthesis synthesis;
    synthesis.silent = !audible;
    if (audible && !hw::cache_dir().empty()) synthesis.disk_cache = hw::cache_dir() / "sounds";
    hw::set_clip_synthesis(synthesis);
    if (!hw::cache_dir().empty()) hw::PictureCache::SetFolder(hw::cache_dir() / "pictures");
    hw::install_engine_hooks(hw::engine());
    // From the first scene on: what only the screen would show is never made.
    if (!windowed) hw::engine().set_frames_drawn(false);
    // The age question comes once per run, at the first scene after the intro. Its web question
    // goes out now, once the services have made their threads: a thread made while the web
    // library loads waits for it. Headless runs and screenshots run on a virtual clock.
    const bool simulated = !windowed || !o.screenshot.empty();
    AgeGate::ExpectStartUp(simulated);
    RegisterGameScenes();
    FastStart::Launch();
    // A purchase a crash cut short is finished before anything reads the rolls or the items.
    ShopPurchase::FinishInterrupted();
    std::string scene = o.scene;
    if (o.dev_level) {
        // A level scene opened directly: launched_from_menu stays false.
        DevControl::dev_test_level = *o.dev_level;
        scene = kLevelScene;
    } else if (o.level) {
        // A level from the command line is played as the menu would open it.
        hw::PlayerPrefs::Instance().SetInt("curr_level", *o.level);
        scene = kLevelScene;
        DevControl::launched_from_menu = true;
    } else if (scene.empty()) {
        scene = StartupSceneName();
        DevControl::launched_from_menu = true;
    }
    if (!hw::engine().load_scene_now(scene)) return 1;
    hw::FrameStats frame_stats;
    CurrentFrameStats current_stats(windowed && o.frame_stats ? &frame_stats : nullptr);
    int code = windowed ? RunWindowed(o, frame_stats) : RunHeadless(o);
    if (o.report) LevelReporter::PrintAtExit();
    hw::PlayerPrefs::Instance().Save();
    // The last saves reach the disk before anything is taken apart; later ones are made at once.
    hw::SaveQueue::SetInBackground(false);
    if (!windowed) EndHeadlessRun(code);
    // The scene goes while the services it uses still exist.
    hw::Engine::reset();
    return code;
}
