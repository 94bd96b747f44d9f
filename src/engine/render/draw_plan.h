#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_list.h"
#include "engine/render/view_projection.h"

namespace hw {

// A visible draw with what decides its place in the frame and its batch.
struct PlannedDraw {
    const DrawItem* item = nullptr;
    uint64_t key = 0;          // equal for the same mesh, sub-mesh, winding and per-batch material
    float depth = 0.0f;        // along the view direction: of the sub-mesh's middle if opaque,
                               // of the object's origin if transparent
    float group_depth = 0.0f;  // the nearest depth of the opaque draws with this key
    bool mirrored = false;
    bool transparent = false;
};

// Planned draws [first, first + count) drawn by one instanced call.
struct DrawBatch {
    size_t first = 0;
    size_t count = 0;
};

// What one camera draws into a target and in which order, decided without a GL context:
// layers, frustum culling, hiding what opaque interface drawn later covers, leaving out what
// misses the clip, opaque draws before transparent ones, and batching of draws that share
// every per-batch state.
class DrawPlan {
public:
    // False, with nothing to draw, when the camera's viewport has no pixels on the target (or
    // none inside `clip`). `clip` (x, y, width, height in target pixels from the top left): only
    // that part of the target is drawn. The list is read until the next build.
    bool build(const Camera& camera, const RenderList& list, glm::ivec2 target_size,
               const std::optional<glm::ivec4>& clip = std::nullopt);
    // The plan of the whole view, as built, narrowed to `clip` without planning again: the
    // boxes drawn again in one frame share one plan. False, with nothing to draw, when no pixel
    // of the viewport lies inside it.
    bool clip_to(const glm::ivec4& clip);

    // x, y, width, height in target pixels, y from the bottom as GL counts it.
    glm::ivec4 viewport() const { return viewport_; }
    // The pixels drawn: the viewport, within the clip when there is one (same units).
    glm::ivec4 scissor() const { return scissor_; }
    const glm::mat4& view_proj() const { return view_proj_; }
    // Opaque draws first, equal draws together, groups nearest the eye first and each group
    // near to far (hidden pixels fail the depth test before they are shaded); then
    // transparent draws back to front. A clip leaves out the draws beside it after sorting, so
    // that what it draws comes in the order of the whole view.
    std::span<const PlannedDraw> draws() const { return clipped_ ? clipped_draws_ : draws_; }
    std::span<const DrawBatch> batches() const { return batches_; }
    // The parts of the covered rectangles inside the scissor, x, y, width, height in target
    // pixels from the bottom: the back end fills their depth at the near plane before drawing,
    // so that no pixel under opaque interface is shaded.
    std::span<const glm::ivec4> depth_fills() const { return depth_fills_; }
    // Lines and particle systems of the camera's layers, in list order, after the meshes.
    std::span<const LineItem* const> lines() const { return lines_; }
    std::span<const ParticleItem* const> particles() const { return particles_; }

private:
    bool visible(const DrawItem& item, const RenderList& list, const ViewProjection& view) const;
    void fill_depth_within_scissor();
    void leave_out_beside(const glm::ivec4& clip);
    void sort();
    void batch();

    std::optional<ViewProjection> view_;
    glm::ivec2 target_size_{0};
    std::span<const glm::ivec4> covered_;
    glm::ivec4 viewport_{0};
    glm::ivec4 scissor_{0};
    glm::mat4 view_proj_{1.0f};
    // The whole view's, sorted; while clipped, those that reach the clip.
    std::vector<PlannedDraw> draws_, clipped_draws_;
    bool clipped_ = false;
    // Screen boxes of the whole view's draws, found at the first clip.
    std::vector<std::optional<glm::vec4>> boxes_;
    std::unordered_map<uint64_t, float> nearest_;
    std::vector<DrawBatch> batches_;
    std::vector<glm::ivec4> depth_fills_;
    std::vector<const LineItem*> lines_;
    std::vector<const ParticleItem*> particles_;
};

}  // namespace hw
