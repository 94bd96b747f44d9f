#pragma once
#include <deque>

namespace hw {

// Keeps the CPU at most a few frames ahead of the GPU with one fence per submitted frame.
// Without it a driver that does not block on swap (no vsync, software rasterisers) queues
// frames without limit: memory grows and frames arrive in bursts with long stalls between.
// Needs the GL context current while it lives.
class FramesInFlight {
public:
    explicit FramesInFlight(int max_frames = 2) : max_(max_frames < 1 ? 1 : max_frames) {}
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // Blocks until fewer than the maximum frames are still being drawn.
    void wait_for_slot();
    // After the frame's last command (the swap).
    void frame_submitted();

    int in_flight() const { return static_cast<int>(fences_.size()); }

private:
    int max_;
    std::deque<void*> fences_;
};

}  // namespace hw
