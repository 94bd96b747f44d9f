#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/render_list.h"

namespace hw {

class Renderer;
class RenderTarget;
class Scene;
class Texture;
struct UiDrawList;
struct UiQuad;
struct UiTextDraw;

// Draws a scene as its cameras see it, then its interface on top: meshes, lines and particles
// are gathered from the scene's components every frame.
class SceneRenderer {
public:
    explicit SceneRenderer(Renderer& renderer);
    ~SceneRenderer();

    // Into `target` instead of the screen when given (cameras with their own target keep it).
    void render(Scene& scene, glm::ivec2 screen_size, RenderTarget* target = nullptr);
    // The interface alone, into the current target (the screen).
    void render_ui(const UiDrawList& list);

    const RenderStats& last_stats() const { return stats_; }

private:
    void gather(Scene& scene);
    void draw_quad_batch(const std::string& texture, const std::vector<Quad>& quads,
                         const std::optional<glm::ivec4>& scissor);
    void draw_text(const UiTextDraw& text);
    const Texture* atlas_page(int page);

    Renderer& renderer_;
    RenderTarget* target_ = nullptr;
    std::vector<DrawItem> draws_;
    std::vector<LineItem> lines_;
    std::vector<ParticleItem> particles_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<uint64_t> page_versions_;
    RenderStats stats_;
};

}  // namespace hw
