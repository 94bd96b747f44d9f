#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/headless/harness.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"

// A hidden 1280 x 720 window without vsync for frame benchmarks; null (and the benchmark
// skipped) when no OpenGL context opens.
inline std::unique_ptr<hw::GlWindow> OpenBenchWindow(benchmark::State& state) {
    hw::GlWindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = hw::GlWindow::create(options);
    if (!window) state.SkipWithError("no OpenGL context");
    return window;
}

// Times whole frames of the harness's scene: the loop's steps, gathering, drawing the world
// and the interface, and waiting for the GPU. `dynamic`: the world's resolution follows the
// frame times as in the game (after a second of frames to settle); otherwise it stays full.
inline void TimeFrames(benchmark::State& state, hw::Harness& harness, const hw::GlWindow& window,
                       bool dynamic = false) {
    hw::Renderer renderer;
    hw::SceneRenderer scene_renderer(renderer);
    scene_renderer.resolution().set_enabled(dynamic);
    auto frame = [&] {
        const auto start = std::chrono::steady_clock::now();
        harness.frames(1);
        scene_renderer.render(harness.scene(), window.drawable_size());
        renderer.finish();
        scene_renderer.resolution().add_frame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    };
    if (dynamic)
        for (int i = 0; i < 60; i++) frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = scene_renderer.last_stats().draw_calls;
    state.counters["triangles"] = scene_renderer.last_stats().triangles;
    state.counters["scale"] = scene_renderer.resolution().scale();
}
