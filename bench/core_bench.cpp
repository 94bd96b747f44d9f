#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

struct Mover : hw::ComponentOf<Mover> {
    glm::vec3 velocity{0.01f, 0.0f, 0.02f};
    void fixed_update() override {
        auto& o = game_object();
        o.set_local_position(o.local_position() + velocity);
    }
};

// One physics step of a scene with 1000 objects that each move in their physics step.
void BM_PhysicsStep1000Objects(benchmark::State& state) {
    hw::Engine::reset();
    auto& scene = hw::engine().scene();
    for (int i = 0; i < 1000; i++)
        scene.create(std::string("o").append(std::to_string(i)))->add_component<Mover>();
    hw::engine().step_frame(0.02);
    for (auto _ : state) scene.fixed_update();
    hw::Engine::reset();
}
BENCHMARK(BM_PhysicsStep1000Objects)->Unit(benchmark::kMicrosecond);

// Whole frames: one physics step each, plus the per-frame and late steps.
void BM_Frame1000Objects(benchmark::State& state) {
    hw::Engine::reset();
    auto& scene = hw::engine().scene();
    for (int i = 0; i < 1000; i++)
        scene.create(std::string("o").append(std::to_string(i)))->add_component<Mover>();
    for (auto _ : state) hw::engine().step_frame(0.02);
    hw::Engine::reset();
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
