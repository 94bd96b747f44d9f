#pragma once

namespace hw {

// Holds a frame rate where the display gives no vsync: each frame gets a deadline one interval
// after the last, and a frame that ran late starts a new schedule instead of rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(double interval_seconds = 1.0 / 60.0) : interval_(interval_seconds) {}

    // Seconds to wait at clock time `now` before the next frame may start; books that start.
    double wait_before_frame(double now);

    double interval() const { return interval_; }

private:
    double interval_;
    double next_ = -1;
};

}  // namespace hw
