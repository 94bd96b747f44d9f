#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace hw {

// Vertex of the camera-facing geometry built on the CPU (lines, particles, 2D quads).
struct BillboardVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Triangles (6 vertices per segment) of a polyline of the given width that faces the viewer.
// u runs along the line in units of the width (the texture tiles), v across it (0 to 1).
// `eye` is the camera position; for orthographic views pass a far point along the view axis.
void build_line_strip(std::span<const glm::vec3> points, float width, glm::vec3 eye,
                      glm::vec4 color, std::vector<BillboardVertex>& out);

}  // namespace hw
