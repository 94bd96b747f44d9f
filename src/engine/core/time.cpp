/*
 * Forwards the clock queries to the engine and builds a stopwatch on them that sums finished
 * intervals and adds the one still running.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace hw {

double Time::time() {
    return Engine::get().time();
}
double Time::delta_time() {
    return Engine::get().delta_time();
}
uint64_t Time::frame_count() {
    return Engine::get().frame_count();
}
uint64_t Time::physics_step_count() {
    return Engine::get().physics_step_count();
}
double Time::clock() {
    return Engine::get().clock();
}

void Stopwatch::start() {
    // Starting again while running must not move started_at_, or the time since the first start
    // would be lost.
    if (running_) return;
    running_ = true;
    started_at_ = Time::clock();
}

void Stopwatch::stop() {
    if (!running_) return;
    accumulated_ += Time::clock() - started_at_;
    running_ = false;
}

void Stopwatch::reset() {
    running_ = false;
    accumulated_ = 0;
}

double Stopwatch::elapsed_seconds() const {
    return accumulated_ + (running_ ? Time::clock() - started_at_ : 0.0);
}

// For example, 19.9999999 ms gives 20, while 19.9 gives 19.
int64_t Stopwatch::elapsed_milliseconds() const {
    // Rounded down like a millisecond counter; the small bias keeps exact multiples exact.
    return static_cast<int64_t>(elapsed_seconds() * 1000.0 + 1e-6);
}

}  // namespace hw
