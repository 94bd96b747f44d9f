#pragma once
#include <cstdint>

namespace hw {

// The game's clocks, read from the running engine. Inside a physics step `time` and `delta_time`
// are those of the step, as the game's physics code expects.
struct Time {
    static constexpr double fixed_delta_time = 0.02;

    static double time();
    static double delta_time();
    static uint64_t frame_count();
    static uint64_t physics_step_count();
    // Seconds since start on the engine clock: real time in the game, virtual time in headless
    // runs, so stopwatches agree with the simulated frames.
    static double clock();
};

// Measures elapsed clock time in milliseconds; reads the engine clock, not the wall.
class Stopwatch {
public:
    void start();
    void stop();
    void reset();
    void restart() {
        reset();
        start();
    }
    bool running() const { return running_; }
    double elapsed_seconds() const;
    int64_t elapsed_milliseconds() const;

private:
    bool running_ = false;
    double started_at_ = 0;
    double accumulated_ = 0;
};

}  // namespace hw
