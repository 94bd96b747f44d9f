#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

namespace hw {

// An off-screen colour + depth surface of any size; the renderer creates its framebuffer on
// first use. Read it back with Renderer::read_back. A target only copied and drawn flat into
// (a kept picture of the whole screen) does without the depth buffer and its megabytes.
class RenderTarget {
public:
    enum class Depth { With, Without };
    RenderTarget(int width, int height, Depth depth = Depth::With);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 size() const { return size_; }
    void resize(int width, int height);
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    bool has_depth() const { return depth_ == Depth::With; }

private:
    glm::ivec2 size_;
    Depth depth_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace hw
