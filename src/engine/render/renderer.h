#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_list.h"

namespace hw {

class RenderTarget;
class Texture;

// The OpenGL back end: draws what a DrawPlan decides for each camera. Needs the GL context of a
// GlWindow to be current while it lives.
// A null target means the window's framebuffer (size from set_screen_size).
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Resets the frame statistics and frees GPU copies of destroyed meshes, textures, targets.
    void begin_frame();
    void set_screen_size(glm::ivec2 drawable_size);
    void set_light(const DirectionalLight& light) { light_ = light; }
    const DirectionalLight& light() const { return light_; }

    // Clears as the camera says, then draws the camera's plan: opaque meshes (instanced),
    // transparent meshes (back to front), lines and particles of the camera's layers.
    void render(const Camera& camera, const RenderList& list, RenderTarget* target = nullptr);
    // Only the parts of the target in `clips` (x, y, width, height in target pixels from the top
    // left) are cleared and drawn, one after the other, from one plan; nothing when there are
    // none. `behind`, when given, runs between the opaque and the transparent meshes of each
    // clip, with the clip: the quads it draws lie at the far plane, so only pixels no opaque
    // mesh covered are shaded.
    void render(const Camera& camera, const RenderList& list, RenderTarget* target,
                std::span<const glm::ivec4> clips,
                const std::function<void(const glm::ivec4& clip)>& behind = {});
    void render(const Camera& camera, std::span<const DrawItem> draws,
                RenderTarget* target = nullptr);

    // 2D quads in target pixels on top of what is there (no depth; behind the opaque meshes
    // when drawn from a render's `behind`), one draw call.
    // A null texture draws plain coloured quads.
    void draw_quads(const Texture* texture, std::span<const Quad> quads,
                    const QuadStyle& style = {}, RenderTarget* target = nullptr);

    // The whole of `source` stretched over the whole of `dest`, smoothly filtered (unless each
    // source pixel covers a whole number of them); only inside the rectangles of `dest` given
    // (x, y, width, height from the top left) when there are any.
    void blit(const RenderTarget& source, RenderTarget* dest = nullptr,
              std::span<const glm::ivec4> only = {});

    // RGBA pixels of the target (row 0 at the top).
    Bitmap read_back(const RenderTarget* target = nullptr);

    // Waits until the GPU has drawn everything issued so far (frame timing).
    void finish();

    // A software driver builds the code for a shader with each kind of target, blending and
    // texture (sizes that are powers of two or not) and for each kind of copy the first time it
    // meets them, tens of milliseconds each, which stalls that frame. This draws nothing,
    // invisibly, in the next of the ways play meets only a while into a level (copies at each
    // scale of the world, the first line and particle) and has not drawn yet, until one cost the
    // driver that build; call it between frames that leave room. False once none are left.
    bool prepare_ahead();

    const RenderStats& stats() const { return stats_; }

    // Compiles every shader as GLSL ES 3.0 too (where the driver takes ES shaders); the
    // messages of those that fail. Empty with *supported false when it cannot check.
    std::vector<std::string> check_gles_shaders(bool* supported);

private:
    // Draws the plan built last, into the bound target.
    void draw_plan(const Camera& camera, RenderTarget* target, const std::function<void()>& behind);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    DirectionalLight light_;
    RenderStats stats_;
};

}  // namespace hw
