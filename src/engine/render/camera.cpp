/*
 * Turns a camera's placement into a rotation, a view matrix and a projection, with +z as the local
 * view direction.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace hw {

void Camera::look_at(glm::vec3 target, glm::vec3 up) {
    glm::vec3 f = target - position;
    // A target at the camera's own position gives no direction, so the rotation stays as it was.
    if (glm::length(f) <= 1e-5f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-5f)
        r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    // Already unit length, because f and r are perpendicular unit vectors.
    const glm::vec3 u = glm::cross(f, r);
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

glm::vec3 Camera::forward() const {
    return rotation * glm::vec3(0, 0, 1);
}

glm::mat4 Camera::view_matrix() const {
    // GL eye space looks down -z; our cameras look down +z, hence the mirror.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    // Written as a negation so that NaN, like zero and negatives, falls back to 1.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    if (projection == Projection::Orthographic) {
        const float h = ortho_half_height, w = h * aspect;
        return glm::ortho(-w, w, -h, h, near_plane, far_plane);
    }
    return glm::perspective(glm::radians(fov_y_degrees), aspect, near_plane, far_plane);
}

}  // namespace hw
