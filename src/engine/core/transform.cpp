/*
 * Builds a local matrix from position, rotation and scale, and converts between quaternions and
 * angles in degrees.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace hw {

// Scaling the rotation's columns equals rotation * scale, so scale acts first, along the object's
// own axes.
glm::mat4 LocalTransform::matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::quat euler_degrees(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The YXZ extraction must match the product order in euler_degrees, or the angles would describe
// another rotation.
glm::vec3 to_euler_degrees(const glm::quat& q) {
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace hw
