#include "engine/render/dynamic_resolution.h"

#include <algorithm>

namespace hw {
namespace {

// The time of a frame drawn at scale `to` instead of `from`, as though all of it were pixels:
// too little going down (so the next look goes further), too much going up (so it holds).
double predicted(double ms, float from, float to) {
    const double r = static_cast<double>(to) / static_cast<double>(from);
    return ms * r * r;
}

}  // namespace

void DynamicResolution::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    step_ = 0;
    times_.clear();
}

void DynamicResolution::add_frame(double ms) {
    if (!enabled_) return;
    times_.push_back(ms);
    if (static_cast<int>(times_.size()) >= kWindow) decide();
}

void DynamicResolution::decide() {
    // The median: one slow frame (a level loading, the machine busy for a moment) moves nothing.
    auto mid = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), mid, times_.end());
    const double ms = *mid;
    times_.clear();
    const float now = kScales[step_];
    if (ms > budget_ms_) {
        while (step_ + 1 < kScales.size()) {
            step_++;
            if (predicted(ms, now, kScales[step_]) <= budget_ms_ * 0.9) break;
        }
    } else if (step_ > 0 && predicted(ms, now, kScales[step_ - 1]) <= budget_ms_ * 0.8) {
        step_--;
    }
}

}  // namespace hw
