/*
 * Holds the current scene, the named scene builders and the routine scheduler, and advances them
 * one frame at a time. step_frame runs the physics steps that fit in the elapsed time, then the
 * frame's updates and hooks, then removes destroyed objects, and last switches to a scene asked
 * for by load_scene.
 */
#include "engine/core/engine.h"

#include <chrono>

#include "engine/core/log.h"

namespace hw {
namespace {

std::unique_ptr<Engine>& instance() {
    static std::unique_ptr<Engine> e;
    return e;
}

double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Frame times are sums of decimals; this keeps 50 steps in every second of frames.
constexpr double kStepTolerance = 1e-9;

}  // namespace

Engine::Engine()
    : scene_(std::make_unique<Scene>("")),
      routines_(std::make_unique<RoutineScheduler>()),
      wall_start_(wall_seconds()) {}

Engine::~Engine() {
    // Routines may reference scene objects; stop them before the scene goes.
    routines_->stop_all();
    scene_->clear();
}

Engine& Engine::get() {
    auto& e = instance();
    if (!e) e = std::make_unique<Engine>();
    return *e;
}

// References returned by get before this call are dangling afterwards.
void Engine::reset() {
    auto& e = instance();
    e.reset();
    e = std::make_unique<Engine>();
}

void Engine::register_scene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Engine::has_scene(const std::string& name) const {
    return builders_.count(name) > 0;
}

std::vector<std::string> Engine::scene_names() const {
    std::vector<std::string> names;
    for (auto& [n, b] : builders_) names.push_back(n);
    return names;
}

void Engine::load_scene(const std::string& name) {
    if (!has_scene(name)) {
        log::error("No scene named \"" + name + "\"");
        return;
    }
    pending_scene_ = name;
}

// The old scene is cleared before this returns, so a caller must not go on using its objects.
bool Engine::load_scene_now(const std::string& name) {
    if (!has_scene(name)) {
        log::error("No scene named \"" + name + "\"");
        return false;
    }
    switch_scene(name);
    return true;
}

// Takes the name by value because step_frame passes pending_scene_ itself, which the first line
// clears. Clearing it this early lets a load_scene call made by the builder or a callback stand
// until the end of a later frame.
void Engine::switch_scene(std::string name) {
    pending_scene_.clear();
    // Routines of the old scene's components end with them.
    scene_->clear();
    scene_ = std::make_unique<Scene>(name);
    builders_.at(name)(*scene_);
    // Loops over a copy, so a callback may add to on_scene_loaded.
    for (auto& cb : std::vector(on_scene_loaded)) cb(name);
}

double Engine::clock() const {
    return virtual_clock_ ? virtual_clock_time_ : wall_seconds() - wall_start_;
}

void Engine::step_frame(double dt) {
    frame_count_++;
    delta_time_ = dt;
    time_ += dt;
    virtual_clock_time_ += dt;

    for (auto& hook : on_frame_begin) hook();

    phase_ = Phase::Physics;
    accumulator_ += dt;
    // Time left over carries to the next frame: with a fixed step of 0.02, a dt of 0.05 runs two
    // steps and keeps 0.01.
    while (accumulator_ + kStepTolerance >= Time::fixed_delta_time) {
        accumulator_ -= Time::fixed_delta_time;
        step_count_++;
        fixed_time_ += Time::fixed_delta_time;
        in_physics_step_ = true;
        scene_->fixed_update();
        routines_->resume_physics_step();
        in_physics_step_ = false;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder, which
    // is dropped here.
    if (accumulator_ < 0) accumulator_ = 0;

    phase_ = Phase::Frame;
    scene_->update();
    routines_->resume_frame();
    scene_->late_update();
    for (auto& hook : on_after_late) hook();

    for (auto& hook : on_render) hook();

    phase_ = Phase::EndOfFrame;
    routines_->resume_end_of_frame();

    scene_->flush_destroyed();
    phase_ = Phase::Idle;
    if (!pending_scene_.empty()) switch_scene(pending_scene_);
}

}  // namespace hw
