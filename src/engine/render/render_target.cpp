/*
 * Holds the size and identity of an off-screen surface, while the renderer owns the GL objects and
 * finds them by id.
 */
#include "engine/render/render_target.h"

#include <algorithm>

#include "engine/render/gpu_resource.h"

namespace hw {

// Sides are kept within what every GL 3.3 driver accepts.
constexpr int kMaxSide = 8192;

RenderTarget::RenderTarget(int width, int height, Depth depth)
    : size_(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide)),
      depth_(depth),
      id_(next_gpu_resource_id()) {}

RenderTarget::~RenderTarget() {
    release_gpu_resource(id_);
}

void RenderTarget::resize(int width, int height) {
    const glm::ivec2 s(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    if (s == size_) return;
    size_ = s;
    // The renderer compares this with its own copy when binding and rebuilds the framebuffer if
    // they differ.
    version_++;
}

}  // namespace hw
