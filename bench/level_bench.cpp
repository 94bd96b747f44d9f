#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/audio/clip_loader.h"
#include "engine/core/log.h"
#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/platform/picture_cache.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/ui_system.h"
#include "frame_bench_support.h"
#include "game/consent/age_gate.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/level_status.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

namespace {

// Back to a fresh start after a benchmark.
void ForgetLevel() {
    ResetLevelStatics();
    LaunchOptions::Reset();
    hw::log::set_quiet(false);
}

// From loading "4-MainGame" to the level's first screen: the store intro, or the challenger or
// lore screen that comes before it, which waits for a press nobody gives here.
void SetUpLevel(hw::Harness& harness, int level) {
    hw::PlayerPrefs::Instance().SetInt("curr_level", level);
    harness.load("4-MainGame");
    while (GUIController::Instance->curr_begin_button_context == begin_button_context::unknown)
        harness.frames(1);
    benchmark::DoNotOptimize(GameController::collect_required);
}

// Cycles through levels 1 to 30. With a cache folder, sounds are synthesised and posters drawn
// as a player's start makes them, kept there, and every level is set up once untimed first, so
// that the cache is warm: each waits for its poster, as a start's loading spinner does, else a
// set-up that reaches its first screen in fewer frames leaves the poster undrawn and uncached.
void SetUpLevels(benchmark::State& state, const std::filesystem::path* cache = nullptr) {
    hw::log::set_quiet(true);
    ResetLevelStatics();
    LaunchOptions::Reset();
    hw::Harness harness;
    RegisterGameScenes();
    hw::engine().register_scene("bench-empty", [](hw::Scene&) {});
    DevControl::launched_from_menu = true;
    if (cache) {
        hw::ClipSynthesis synthesis;
        synthesis.disk_cache = *cache / "sounds";
        hw::set_clip_synthesis(synthesis);
        hw::PictureCache::SetFolder(*cache / "pictures");
        for (int level = 1; level <= 30; level++) {
            harness.load("bench-empty");
            SetUpLevel(harness, level);
            harness.run_until([] { return GameController::Instance->poster_picture != nullptr; },
                              10.0);
        }
    }
    int level = 0;
    for (auto _ : state) {
        // Tearing down the previous level is outside the timing.
        state.PauseTiming();
        harness.load("bench-empty");
        level = level % 30 + 1;
        state.ResumeTiming();
        SetUpLevel(harness, level);
    }
    ResetLevelStatics();
    hw::log::set_quiet(false);
}

}  // namespace

// The level set-up, headless: from loading "4-MainGame" to its first screen (colour scheme,
// poster, map, scenery, rolls, characters, music load), cycling through levels 1 to 30, with
// tone-sized sounds. Goal: 5 ms or less.
static void BM_LevelSetUp(benchmark::State& state) {
    hw::QuickSoundAssets sounds;
    SetUpLevels(state);
}
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond);

// The same with the game's real sounds and posters as a player's start makes them: made once
// into the disk cache, then read back from it. Goal: 5 ms or less.
static void BM_LevelSetUpWithRealSounds(benchmark::State& state) {
    hw::TempDir cache;
    SetUpLevels(state, &cache.path());
}
BENCHMARK(BM_LevelSetUpWithRealSounds)->Unit(benchmark::kMillisecond);

namespace {

// A level open for play with every character enabled, the autopilot (when asked) pressing BEGIN.
// `first_start`: the level is a run's first scene and nobody has answered the age question yet,
// so it is asked over the level's first screen, as in a simulated run: no service is asked.
void OpenLevel(hw::Harness& harness, int level, bool autopilot = true, bool first_start = false) {
    ResetLevelStatics();
    LaunchOptions::Reset();
    LaunchOptions::Current().autopilot = autopilot;
    RegisterGameScenes();
    DevControl::launched_from_menu = true;
    if (first_start) {
        hw::PlayerPrefs::Instance().DeleteKey("age_gate");
        AgeGate::ExpectStartUp(true);
    }
    hw::PlayerPrefs::Instance().SetInt("curr_level", level);
    harness.load("4-MainGame");
}

}  // namespace

// One physics step of a busy running level, 20 s after the store opened: ten shoppers thinking
// (paths, punches, fly-offs, stuns), the player's autopilot, rolls in flight and on the floor,
// the camera and the cashier check. Goal: 50 us or less.
static void BM_LevelPhysicsStep(benchmark::State& state) {
    hw::QuickSoundAssets sounds;
    hw::log::set_quiet(true);
    {
        hw::Harness harness;
        OpenLevel(harness, 1);
        harness.run_until(
            [] { return GameController::Instance->curr_level_status == level_status::RUNNING; },
            30);
        harness.seconds(20);
        for (auto _ : state) harness.scene().fixed_update();
    }
    ForgetLevel();
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A whole level headless with the autopilot playing, from loading to the store closing (about
// 82 s of game time). Goal: 100 ms or less.
static void BM_HeadlessFullLevel(benchmark::State& state) {
    hw::QuickSoundAssets sounds;
    hw::log::set_quiet(true);
    for (auto _ : state) {
        hw::Harness harness;
        OpenLevel(harness, 1);
        harness.run_until(
            [] {
                return GameController::Instance &&
                       GameController::Instance->curr_level_status == level_status::finished;
            },
            120);
    }
    ForgetLevel();
}
BENCHMARK(BM_HeadlessFullLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// Times whole frames of `level` at 1280 x 720 (see OpenLevel) once `ready` holds and `settle`
// more seconds have passed; `what` names the moment for the error when it never comes.
void TimeLevelFrames(benchmark::State& state, int level, bool autopilot, bool first_start,
                     bool (*ready)(), double settle, const char* what) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    hw::QuickSoundAssets sounds;
    hw::log::set_quiet(true);
    {
        hw::Harness harness;
        hw::Ui::set_screen_size(window->drawable_size());
        OpenLevel(harness, level, autopilot, first_start);
        if (harness.run_until(ready, 30)) {
            harness.seconds(settle);
            TimeFrames(state, harness, *window, state.range(0) == 1);
        } else {
            state.SkipWithError(what);
        }
    }
    ForgetLevel();
}

// With the world drawn at full resolution and with the resolution following the frame times.
// A fixed count of frames, each 1/60 s of game time, so that every run measures the same
// stretch of play: run for a minimum time, a faster run would play further into the level.
void FrameBenchmark(benchmark::internal::Benchmark* b) {
    b->ArgName("dynamic")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(150)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

}  // namespace

// One whole frame of a running level at 1280 x 720 with the autopilot playing. Level 2 is a
// generated store.
static void BM_LevelFrame(benchmark::State& state) {
    TimeLevelFrames(
        state, 2, true, false,
        [] { return GameController::Instance->curr_level_status == level_status::RUNNING; }, 3,
        "the level never opened for play");
}
BENCHMARK(BM_LevelFrame)->Apply(FrameBenchmark);

// One whole frame of level 2's first screen at 1280 x 720 (the challenger card, with the age
// question of a first start over it), the store drawn under it. Goal: 16.7 ms or less.
static void BM_IntroFrame(benchmark::State& state) {
    TimeLevelFrames(
        state, 2, false, true,
        [] {
            return GUIController::Instance->curr_begin_button_context !=
                   begin_button_context::unknown;
        },
        2, "the level's first screen never showed");
}
BENCHMARK(BM_IntroFrame)->Apply(FrameBenchmark);
