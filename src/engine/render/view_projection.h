#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/render_list.h"

namespace hw {

// A sphere holding a draw whole, in world units.
struct BoundingSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

BoundingSphere bounding_sphere(const DrawItem& item);

// Where the world falls on a camera's view of a target: its viewport, the view-projection
// matrix, whether a sphere is in the view and where on the target it appears.
class ViewProjection {
public:
    ViewProjection(const Camera& camera, glm::ivec2 target_size);

    // x, y, width, height in target pixels, y from the bottom as GL counts it.
    glm::ivec4 viewport() const { return viewport_; }
    bool empty() const { return viewport_.z <= 0 || viewport_.w <= 0; }
    const glm::mat4& matrix() const { return matrix_; }

    // False when the sphere lies wholly outside the view frustum.
    bool in_view(const BoundingSphere& s) const;
    // The box (min x, min y, max x, max y in target pixels from the top left) that holds the
    // sphere's outline at any angle: that of its enclosing cube's corners. None when the sphere
    // reaches behind the eye.
    std::optional<glm::vec4> screen_box(const BoundingSphere& s) const;

private:
    glm::ivec4 viewport_{0};
    int target_height_ = 0;
    glm::mat4 matrix_{1.0f};
    glm::vec4 planes_[6]{};  // all zero, so everything is in view, for an empty viewport
};

}  // namespace hw
