#include <benchmark/benchmark.h>

#include "engine/ui/ui_system.h"
#include "frame_bench_support.h"
#include "game/scenes/game_scenes.h"

namespace {

// One whole frame of the showcase scene at 1280 x 720.
void BM_EngineDemoFrame(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    hw::Harness h;
    RegisterGameScenes();
    h.load("engine-demo");
    hw::Ui::set_screen_size({1280, 720});
    TimeFrames(state, h, *window);
}
BENCHMARK(BM_EngineDemoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
