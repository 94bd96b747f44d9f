/*
 * Bounds the frames queued on the GPU with a queue of fences, oldest at the front. wait_for_slot
 * belongs before a frame's commands and frame_submitted after them.
 */
#include "engine/render/frames_in_flight.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace hw {

FramesInFlight::~FramesInFlight() {
    for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
}

void FramesInFlight::wait_for_slot() {
    while (static_cast<int>(fences_.size()) >= max_) {
        auto fence = static_cast<GLsync>(fences_.front());
        // A second per wait, so a lost context logs instead of hanging silently.
        constexpr GLuint64 kTimeoutNs = 1'000'000'000;
        const GLenum r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
        if (r == GL_TIMEOUT_EXPIRED) {
            log::warning("The GPU took over a second to draw a frame");
            // The fence stays at the front, so the same frame is waited for again.
            continue;
        }
        glDeleteSync(fence);
        fences_.pop_front();
    }
}

void FramesInFlight::frame_submitted() {
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // A fence that could not be made is not queued, so its frame does not count towards the limit.
    if (fence) fences_.push_back(fence);
    glFlush();
}

}  // namespace hw
