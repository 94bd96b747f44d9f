#include <benchmark/benchmark.h>

#include "engine/engine_hooks.h"
#include "engine/headless/harness.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/game_scenes.h"

namespace {

// One whole frame of the showcase scene at 1280 x 720: the loop's steps, gathering the scene,
// drawing the world and the interface, and waiting for the GPU.
void BM_EngineDemoFrame(benchmark::State& state) {
    hw::GlWindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = hw::GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    hw::Harness h;
    RegisterGameScenes();
    h.load("engine-demo");
    hw::Ui::set_screen_size({1280, 720});
    hw::Renderer renderer;
    hw::SceneRenderer scene_renderer(renderer);
    for (auto _ : state) {
        h.frames(1);
        scene_renderer.render(h.scene(), window->drawable_size());
        renderer.finish();
    }
    state.counters["draw_calls"] = scene_renderer.last_stats().draw_calls;
}
BENCHMARK(BM_EngineDemoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
