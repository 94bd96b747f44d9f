/*
 * Collects frame times during a run and condenses them on request. record only appends and tracks
 * the draw call maximum, while summary sorts a copy of the times, so it can be asked for in the
 * middle of a run.
 */
#include "engine/render/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/process_clock.h"
#include "engine/platform/process_memory.h"

namespace hw {

void FrameStats::record(double frame_seconds, double run_seconds, int draw_calls) {
    if (frames_.empty()) {
        first_frame_ms_ = seconds_since_start() * 1000.0;
        char text[64];
        std::snprintf(text, sizeof text, "First frame shown %.1f ms after start", first_frame_ms_);
        log::info(text);
    }
    frames_.push_back({frame_seconds, run_seconds});
    max_draw_calls_ = std::max(max_draw_calls_, draw_calls);
}

FrameStats::Summary FrameStats::summary() const {
    Summary s;
    s.frames = frames_.size();
    s.max_draw_calls = max_draw_calls_;
    s.first_frame_ms = first_frame_ms_;
    s.peak_resident_mb = static_cast<double>(peak_resident_bytes()) / (1024.0 * 1024.0);
    // The ranks and the maximum below need at least one frame.
    if (frames_.empty()) return s;
    std::vector<double> ms;
    ms.reserve(frames_.size());
    for (const Frame& f : frames_) {
        ms.push_back(f.seconds * 1000.0);
        if (f.seconds > 0.05) {
            s.over_50ms++;
            // The difference is when the frame started: one of 0.2 s that ends at 1.1 s began at
            // 0.9 s and is left out.
            if (f.run_seconds - f.seconds >= 1.0) s.over_50ms_after_first_second++;
        }
    }
    std::sort(ms.begin(), ms.end());
    // Nearest rank: the smallest time that at least that share of frames does not exceed.
    auto rank = [&](double share) {
        // With 10 frames, 0.5 gives rank 5 (index 4) and 0.99 gives rank 10, the slowest.
        const auto n = static_cast<size_t>(std::ceil(share * static_cast<double>(ms.size())));
        return ms[std::clamp<size_t>(n, 1, ms.size()) - 1];
    };
    s.median_ms = rank(0.5);
    s.p99_ms = rank(0.99);
    s.max_ms = ms.back();
    return s;
}

}  // namespace hw
