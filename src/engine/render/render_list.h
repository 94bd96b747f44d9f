#pragma once
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>

namespace hw {

class Mesh;
class Material;
class ParticleSystem;

// One sub-mesh of a mesh drawn with a material at a world transform. Draws sharing mesh,
// sub-mesh, shader and per-batch properties are drawn instanced in one call.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int sub_mesh = 0;
    const Material* material = nullptr;
    glm::mat4 world{1.0f};
    uint32_t layer = 0;
};

// A camera-facing polyline ("Custom/Line" material: "_MainTex" tiles along the line and
// scrolls by "_OffsetX").
struct LineItem {
    std::span<const glm::vec3> points;
    float width = 0.1f;
    glm::vec4 color{1.0f};
    const Material* material = nullptr;
    uint32_t layer = 0;
};

// A particle system's live particles as billboards ("Custom/Particle" material).
struct ParticleItem {
    const ParticleSystem* system = nullptr;
    const Material* material = nullptr;
    uint32_t layer = 0;
};

struct RenderList {
    std::span<const DrawItem> draws;
    std::span<const LineItem> lines;
    std::span<const ParticleItem> particles;
    // Screen rectangles (x, y, width, height in whole pixels from the top left) that opaque
    // interface drawn later covers: objects wholly inside one are not drawn.
    std::span<const glm::ivec4> covered;
};

struct DirectionalLight {
    glm::vec3 direction{-0.35f, -0.8f, 0.45f};  // the way the light travels
    glm::vec3 color{0.55f, 0.53f, 0.5f};
    glm::vec3 ambient_sky{0.62f, 0.64f, 0.7f};
    glm::vec3 ambient_ground{0.45f, 0.43f, 0.42f};

    bool operator==(const DirectionalLight&) const = default;
};

// A textured, tinted quad in pixels (origin top-left, y down). Corners in order top-left,
// top-right, bottom-right, bottom-left, so rotated quads work too.
struct Quad {
    std::array<glm::vec2, 4> corners{};
    glm::vec2 uv_min{0.0f};  // at the top-left corner
    glm::vec2 uv_max{1.0f};  // at the bottom-right corner
    glm::vec4 color{1.0f};

    static Quad rect(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min = {0, 0},
                     glm::vec2 uv_max = {1, 1}, glm::vec4 color = glm::vec4(1.0f)) {
        return {{min, {max.x, min.y}, max, {min.x, max.y}}, uv_min, uv_max, color};
    }
};

enum class QuadSampling {
    Rgba,           // texture colour times the quad colour
    Alpha,          // single-channel texture is the alpha (glyph atlas)
    DistanceField,  // single-channel signed distance (0.5 = edge), with optional outline
};

struct QuadStyle {
    QuadSampling sampling = QuadSampling::Rgba;
    glm::vec4 outline_color{0, 0, 0, 1};
    float outline_width = 0.0f;         // in distance units (0 to 0.5) inside the field
    float edge = 0.5f;                  // the distance value of the edge; lower draws thicker
    std::optional<glm::ivec4> scissor;  // x, y, width, height in pixels from top-left
};

struct RenderStats {
    int draw_calls = 0;
    int instances = 0;
    int triangles = 0;
};

}  // namespace hw
