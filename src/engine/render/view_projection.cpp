/*
 * Turns a camera and a target size into a pixel viewport, a matrix and six frustum planes, then
 * tests spheres against them. bounding_sphere makes a world-space sphere from a draw; in_view can
 * reject it cheaply, and screen_box projects it to pixels. The viewport counts y from the bottom
 * while the boxes count from the top, so y is flipped in both places.
 */
#include "engine/render/view_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh.h"

namespace hw {

BoundingSphere bounding_sphere(const DrawItem& item) {
    const glm::mat3 m(item.world);
    // The longest axis sets the radius: a scale of 1, 2, 3 multiplies it by 3.
    const float scale =
        std::sqrt(std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
    const glm::vec4 c = item.world * glm::vec4(item.mesh->bounds_centre(), 1.0f);
    return {glm::vec3(c), item.mesh->bounds_radius() * scale};
}

ViewProjection::ViewProjection(const Camera& camera, glm::ivec2 target_size) {
    const glm::vec4 r = camera.viewport;
    const int vx = static_cast<int>(std::lround(r.x * target_size.x));
    const int vw = static_cast<int>(std::lround(r.z * target_size.x));
    const int vh = static_cast<int>(std::lround(r.w * target_size.y));
    // In a target 100 high, the top half (y 0, height 0.5) gives vh 50 and vy 50.
    const int vy = target_size.y - static_cast<int>(std::lround(r.y * target_size.y)) - vh;
    viewport_ = {vx, vy, vw, vh};
    target_height_ = target_size.y;
    // Returns before the aspect ratio would divide by a zero height.
    if (empty()) return;
    matrix_ = camera.projection_matrix(static_cast<float>(vw) / static_cast<float>(vh)) *
              camera.view_matrix();
    // View frustum planes (inside: dot(plane, (p, 1)) >= 0), from the rows of the matrix.
    const glm::mat4 t = glm::transpose(matrix_);
    for (int i = 0; i < 3; i++) {
        planes_[2 * i] = t[3] + t[i];
        planes_[2 * i + 1] = t[3] - t[i];
    }
}

bool ViewProjection::in_view(const BoundingSphere& s) const {
    const glm::vec4 c(s.centre, 1.0f);
    for (const glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // The planes are not normalised, so the radius is scaled by the normal's length instead.
        if (len > 0.0f && glm::dot(p, c) < -s.radius * len) return false;
    }
    return true;
}

std::optional<glm::vec4> ViewProjection::screen_box(const BoundingSphere& s) const {
    const float vx = static_cast<float>(viewport_.x), vy = static_cast<float>(viewport_.y);
    const float vw = static_cast<float>(viewport_.z), vh = static_cast<float>(viewport_.w);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int k = 0; k < 8; k++) {
        const glm::vec3 corner =
            s.centre + s.radius * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const glm::vec4 clip = matrix_ * glm::vec4(corner, 1.0f);
        // Dividing by a w near zero or negative would throw the corner far off or mirror it.
        if (clip.w <= 1e-4f) return std::nullopt;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 px(
            vx + (ndc.x * 0.5f + 0.5f) * vw,
            (static_cast<float>(target_height_) - vy - vh) + (0.5f - ndc.y * 0.5f) * vh);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    return glm::vec4(lo, hi);
}

}  // namespace hw
