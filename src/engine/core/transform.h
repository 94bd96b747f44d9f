#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hw {

enum class Space { Self, World };

// Local placement of a scene object relative to its parent.
struct LocalTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 matrix() const;
};

// Euler angles in degrees applied z, then x, then y (the game's convention for authored angles).
glm::quat euler_degrees(const glm::vec3& degrees);
glm::vec3 to_euler_degrees(const glm::quat& q);

}  // namespace hw
