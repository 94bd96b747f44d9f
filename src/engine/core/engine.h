#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace hw {

using SceneBuilder = std::function<void(Scene&)>;

// The process-wide engine: the scene registry, the current scene, the clocks, the routines and
// the frame loop. Backends (input, animation, rendering, audio) hook into the loop's points.
class Engine {
public:
    static Engine& get();
    // A fresh engine for a test or a new run: scenes, scene builders, routines, clocks and hooks
    // are all dropped.
    static void reset();

    void register_scene(const std::string& name, SceneBuilder builder);
    bool has_scene(const std::string& name) const;
    std::vector<std::string> scene_names() const;
    // Replaces the current scene at the end of this frame.
    void load_scene(const std::string& name);
    // Replaces the current scene now (start-up and tests).
    bool load_scene_now(const std::string& name);
    Scene& scene() { return *scene_; }
    const std::string& pending_scene() const { return pending_scene_; }

    // One frame of the loop with the given frame time in seconds.
    void step_frame(double dt);

    RoutineScheduler& routines() { return *routines_; }

    // Loop hooks.
    std::vector<std::function<void()>> on_frame_begin;  // input collection
    std::vector<std::function<void()>> on_after_late;   // animation sampling and events
    std::vector<std::function<void()>> on_render;       // render and mix audio
    std::vector<std::function<void(const std::string&)>> on_scene_loaded;

    // Clocks.
    double time() const { return in_physics_step_ ? fixed_time_ : time_; }
    double delta_time() const { return in_physics_step_ ? Time::fixed_delta_time : delta_time_; }
    uint64_t frame_count() const { return frame_count_; }
    uint64_t physics_step_count() const { return step_count_; }
    bool in_physics_step() const { return in_physics_step_; }
    double clock() const;
    // Headless runs and tests advance the clock with the frames; the game reads the wall.
    void use_virtual_clock(bool virtual_clock) { virtual_clock_ = virtual_clock; }
    bool virtual_clock() const { return virtual_clock_; }
    // A headless run draws nothing: work that only changes the picture may skip itself then.
    void set_frames_drawn(bool drawn) { frames_drawn_ = drawn; }
    bool frames_drawn() const { return frames_drawn_; }
    enum class Phase { Idle, Physics, Frame, EndOfFrame };
    Phase phase() const { return phase_; }

    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    Engine();
    ~Engine();

private:
    void switch_scene(std::string name);

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::string pending_scene_;
    double time_ = 0, fixed_time_ = 0, delta_time_ = 0, accumulator_ = 0, virtual_clock_time_ = 0;
    double wall_start_ = 0;
    uint64_t frame_count_ = 0, step_count_ = 0;
    bool in_physics_step_ = false;
    bool virtual_clock_ = true;
    bool frames_drawn_ = true;
    bool quit_requested_ = false;
    Phase phase_ = Phase::Idle;
};

inline Engine& engine() {
    return Engine::get();
}

}  // namespace hw
