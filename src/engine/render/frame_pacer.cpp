#include "engine/render/frame_pacer.h"

namespace hw {

double FramePacer::wait_before_frame(double now) {
    if (next_ < 0 || now > next_ + interval_) {
        // First frame, or more than a whole frame late: no burst of short frames afterwards.
        next_ = now + interval_;
        return 0;
    }
    const double wait = next_ > now ? next_ - now : 0;
    next_ += interval_;
    return wait;
}

}  // namespace hw
