#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace hw {

// A contiguous index range drawn with one material.
struct SubMesh {
    uint32_t first_index = 0;
    uint32_t index_count = 0;
};

// CPU mesh: one entry per vertex in every attribute array. `slots` is the colour slot (0 = the
// vertex colour alone, 1..5 = the material's "_Col1".."_Col5" tinted by the vertex colour).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint8_t> slots;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> sub_meshes;

    size_t vertex_count() const { return positions.size(); }
    size_t triangle_count() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // True when every attribute array has one entry per vertex and indices stay in range.
    bool valid() const;
};

// Builds flat-shaded (faceted) meshes: every face has its own corners carrying the face
// normal, which gives the low-poly look. Faces go to the current sub-mesh.
class MeshBuilder {
public:
    explicit MeshBuilder(int sub_mesh_count = 1);

    void set_sub_mesh(int index);
    void set_color(glm::vec4 color) { color_ = color; }
    void set_slot(uint8_t slot) { slot_ = slot; }
    void set_transform(const glm::mat4& transform);

    // Points in local space; the front side is the one `outward` points to.
    void polygon(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs,
                 glm::vec3 outward);
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc);

    // Primitives centred on the local origin; round ones run along y.
    void box(glm::vec3 size);
    void rounded_box(glm::vec3 size, float bevel);
    void sphere(float radius, int segments, int rings);
    void cylinder(float radius, float height, int segments);
    void capsule(float radius, float height, int segments, int rings);
    void cone(float radius, float height, int segments);
    // In the xy plane facing +z; uv (0,0) is the top-left corner seen from the front.
    void quad(glm::vec2 size);
    // Ring in the xz plane.
    void torus(float radius, float tube, int segments, int rings);

    MeshData build() const;
    // Vertices added so far, over all sub-meshes.
    size_t vertex_count() const;

private:
    struct ProfilePoint {
        float r, y;
    };
    // Revolves a profile (bottom to top, or a closed loop counter-clockwise in (r, y)) about y.
    void revolve(const std::vector<ProfilePoint>& profile, int segments, bool closed);
    // A planar convex polygon, corners counter-clockwise seen from its front, in local space.
    void face(std::vector<glm::vec3> points, std::vector<glm::vec2> uvs);

    struct Part {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colors;
        std::vector<uint8_t> slots;
        std::vector<uint32_t> indices;
    };
    std::vector<Part> parts_;
    int current_ = 0;
    glm::vec4 color_{1.0f};
    uint8_t slot_ = 1;
    glm::mat4 transform_{1.0f};
    bool mirrored_ = false;
};

}  // namespace hw
