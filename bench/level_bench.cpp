#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

// The level set-up, headless: from loading "4-MainGame" to the intro screens (colour scheme,
// poster, map, scenery, rolls, characters and the music stand-in), cycling through levels 1 to
// 30. Goal: 5 ms or less. Tearing down the previous level happens outside the timing, on an
// empty scene load.
static void BM_LevelSetUp(benchmark::State& state) {
    hw::log::set_quiet(true);
    ResetLevelStatics();
    LaunchOptions::Reset();
    hw::Harness harness;
    RegisterGameScenes();
    hw::engine().register_scene("bench-empty", [](hw::Scene&) {});
    DevControl::launched_from_menu = true;
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        harness.load("bench-empty");
        level = level % 30 + 1;
        hw::PlayerPrefs::Instance().SetInt("curr_level", level);
        state.ResumeTiming();
        harness.load("4-MainGame");
        while (GUIController::Instance->curr_begin_button_context !=
               begin_button_context::store_intro)
            harness.frames(1);
        benchmark::DoNotOptimize(GameController::collect_required);
    }
    ResetLevelStatics();
    hw::log::set_quiet(false);
}
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond);
