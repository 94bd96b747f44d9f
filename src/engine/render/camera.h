#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hw {

enum class Projection { Perspective, Orthographic };
enum class ClearMode { Color, DepthOnly, None };

// A view into the world. Local axes: x right, y up, z forward (the view direction).
struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    Projection projection = Projection::Perspective;
    float fov_y_degrees = 60.0f;
    float ortho_half_height = 5.0f;
    float near_plane = 0.1f;
    float far_plane = 500.0f;
    uint32_t culling_mask = 0xFFFFFFFFu;  // bit n draws layer n
    ClearMode clear = ClearMode::Color;
    glm::vec4 clear_color{0.2f, 0.3f, 0.45f, 1.0f};
    glm::vec4 viewport{0, 0, 1,
                       1};  // x, y, width, height as fractions of the target, from top-left

    void look_at(glm::vec3 target, glm::vec3 up = {0, 1, 0});
    glm::vec3 forward() const;
    bool sees_layer(uint32_t layer) const { return layer < 32 && (culling_mask >> layer) & 1u; }

    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix(float aspect) const;

    bool operator==(const Camera&) const = default;
};

}  // namespace hw
