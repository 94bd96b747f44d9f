#pragma once
#include <cstddef>
#include <vector>

namespace hw {

// Frame times of a rendered run, for the --report line: what a player felt, not what one
// benchmark frame costs.
class FrameStats {
public:
    struct Summary {
        size_t frames = 0;
        double median_ms = 0;
        double p99_ms = 0;
        double max_ms = 0;
        size_t over_50ms = 0;
        // Frames over 50 ms once the first second of the run is over (set-up and shader
        // compiles are expected there).
        size_t over_50ms_after_first_second = 0;
        int max_draw_calls = 0;
        double peak_resident_mb = 0;
        // From the game's start to the first frame on screen; 0 before any frame.
        double first_frame_ms = 0;
    };

    // One frame: its length from the start of the last one, the run's clock when it ended,
    // and its draw calls. The first is also logged with its time from the game's start.
    void record(double frame_seconds, double run_seconds, int draw_calls);
    Summary summary() const;

    // The run measuring itself (--frame-stats), or null.
    static const FrameStats* current() { return current_; }
    static void set_current(const FrameStats* stats) { current_ = stats; }

private:
    struct Frame {
        double seconds;
        double run_seconds;
    };
    std::vector<Frame> frames_;
    int max_draw_calls_ = 0;
    double first_frame_ms_ = 0;
    static inline const FrameStats* current_ = nullptr;
};

}  // namespace hw
