#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/dynamic_resolution.h"
#include "engine/render/frame_cache.h"
#include "engine/render/render_list.h"
#include "engine/render/render_target.h"
#include "engine/render/world_cache.h"

namespace hw {

class Renderer;
class Scene;
class Texture;
struct UiDrawList;
struct UiQuad;
struct UiTextDraw;

// Draws a scene as its cameras see it, then its interface on top: meshes, lines and particles
// are gathered from the scene's components every frame. When frames run slow the world is drawn
// smaller and stretched (see DynamicResolution), with the backdrop canvases behind it; the
// interface in front stays sharp. While little of the world changes, its picture is kept and
// only the changed parts are drawn again (see WorldCache); while the interface stays as well,
// so is the whole picture (see FrameCache).
class SceneRenderer {
public:
    explicit SceneRenderer(Renderer& renderer);
    ~SceneRenderer();

    // Into `target` instead of the screen when given (cameras with their own target keep it).
    void render(Scene& scene, glm::ivec2 screen_size, RenderTarget* target = nullptr);
    // The interface alone, into the current target (the screen).
    void render_ui(const UiDrawList& list);

    const RenderStats& last_stats() const { return stats_; }
    // Fed with the time of each frame by whoever runs the frames.
    DynamicResolution& resolution() { return resolution_; }

private:
    void gather(Scene& scene);
    void draw_quad_batch(const std::string& texture, const std::vector<Quad>& quads,
                         const std::optional<glm::ivec4>& scissor);
    void draw_text(const UiTextDraw& text);
    const Texture* atlas_page(int page);
    static RenderTarget& kept_target(std::unique_ptr<RenderTarget>& target, glm::ivec2 size,
                                     RenderTarget::Depth depth = RenderTarget::Depth::With);

    Renderer& renderer_;
    RenderTarget* target_ = nullptr;
    std::vector<DrawItem> draws_;
    std::vector<LineItem> lines_;
    std::vector<ParticleItem> particles_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<uint64_t> page_versions_;
    RenderStats stats_;
    DynamicResolution resolution_;
    float last_scale_ = 1.0f;
    std::unique_ptr<RenderTarget> world_target_;
    WorldCache world_cache_;
    std::unique_ptr<RenderTarget> frame_target_;  // the whole picture, when kept
    FrameCache frame_cache_;
};

}  // namespace hw
