/*
 * Checks the geometry the mesh builder produces: winding, normals, triangle counts, texture
 * coordinates and sub-mesh ranges. Solid shapes go through one shared helper that recomputes each
 * face normal from the vertex order, so a flipped triangle or a smoothed normal fails. The builder
 * keeps its transform, colour, slot and sub-mesh as current state, which has to be set before the
 * shape it is meant for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_data.h"

namespace {

// Every triangle's stored normal is its face normal and points away from the centre, so the
// shape is closed, faceted and wound outward.
// `centre_of` gives the inside point a surface point faces away from (the origin by default).
void expect_faceted_outward(
    const hw::MeshData& m, const char* what,
    std::function<glm::vec3(glm::vec3)> centre_of = [](glm::vec3) { return glm::vec3(0); }) {
    ASSERT_TRUE(m.valid()) << what;
    ASSERT_FALSE(m.empty()) << what;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        // Taken from the winding order, so it flips if two corners are swapped. A triangle without
        // area would give NaN here and fail the checks below.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(glm::dot(m.normals[m.indices[t + k]], n), 1.0f, 1e-4f) << what;
        const glm::vec3 mid = (a + b + c) / 3.0f;
        // The small negative margin lets rounding pass.
        EXPECT_GT(glm::dot(n, mid - centre_of(mid)), -1e-4f) << what << " triangle " << t / 3;
    }
}

}  // namespace

TEST(MeshBuilder, PrimitivesAreClosedFacetedAndOutward) {
    struct Case {
        const char* name;
        std::function<void(hw::MeshBuilder&)> make;
        size_t triangles;
    };
    // The counts are written as their parts. A rounded box has 6 faces and 12 edges of two
    // triangles plus 8 corners, 44 in all; a sphere of 8 segments and 4 rings has two caps of 8
    // and two bands of 8 quads, 48 in all.
    const Case cases[] = {
        {"box",
         [](hw::MeshBuilder& b) {
             b.box({1, 2, 3});
         },
         12},
        {"rounded box",
         [](hw::MeshBuilder& b) {
             b.rounded_box({1, 1, 1}, 0.2f);
         },
         6 * 2 + 12 * 2 + 8},
        {"sphere", [](hw::MeshBuilder& b) { b.sphere(1, 8, 4); }, 8 * 2 + 8 * 2 * 2},
        {"cylinder", [](hw::MeshBuilder& b) { b.cylinder(0.5f, 2, 6); }, 6 * 2 + 2 * 4},
        {"capsule", [](hw::MeshBuilder& b) { b.capsule(0.5f, 2, 6, 2); }, 0},
        {"cone", [](hw::MeshBuilder& b) { b.cone(0.5f, 1, 8); }, 8 + 6},
        {"torus", [](hw::MeshBuilder& b) { b.torus(1, 0.25f, 8, 4); }, 8 * 4 * 2},
    };
    for (const Case& c : cases) {
        hw::MeshBuilder b;
        c.make(b);
        const hw::MeshData m = b.build();
        if (std::string(c.name) == "torus") {
            // The inner side of a torus faces the origin, so each point is measured from the
            // nearest point on the ring of radius 1 in the xz plane.
            expect_faceted_outward(
                m, c.name, [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, 0, p.z)); });
        } else {
            expect_faceted_outward(m, c.name);
        }
        // A count of 0, as for the capsule, means the number is not checked.
        if (c.triangles) {
            EXPECT_EQ(m.triangle_count(), c.triangles) << c.name;
        }
    }
}

TEST(MeshBuilder, MirroredTransformKeepsFacesOutward) {
    hw::MeshBuilder b;
    // A negative scale on one axis reverses the winding, so the builder has to swap it back for
    // the faces to stay outward.
    b.set_transform(glm::scale(glm::mat4(1.0f), glm::vec3(-1, 2, 1)));
    b.sphere(1, 6, 3);
    expect_faceted_outward(b.build(), "mirrored sphere");
}

TEST(MeshBuilder, QuadFacesForwardWithImageUpright) {
    hw::MeshBuilder b;
    b.set_color({1, 0, 0, 1});
    b.set_slot(0);
    b.quad({2, 1});
    const hw::MeshData m = b.build();
    ASSERT_EQ(m.triangle_count(), 2u);
    for (size_t i = 0; i < m.vertex_count(); i++) {
        EXPECT_EQ(m.normals[i], glm::vec3(0, 0, 1));
        EXPECT_EQ(m.slots[i], 0);
        // Seen from the front the viewer's right is -x: u grows toward -x, v downward.
        EXPECT_NEAR(m.uvs[i].x, 0.5f - m.positions[i].x / 2, 1e-6f);
        // The quad is 1 high, so its top edge at y = 0.5 gets v = 0 and its bottom edge gets v =
        // 1.
        EXPECT_NEAR(m.uvs[i].y, 0.5f - m.positions[i].y, 1e-6f);
    }
}

TEST(MeshBuilder, SubMeshesFollowTheCurrentIndexAndDegenerateShapesVanish) {
    hw::MeshBuilder b(3);
    b.set_sub_mesh(2);
    b.box({1, 1, 1});
    b.set_sub_mesh(0);
    b.box({0, 0, 0});   // no area: nothing
    b.set_sub_mesh(7);  // clamped to the last
    b.cone(1, 1, 4);
    const hw::MeshData m = b.build();
    ASSERT_EQ(m.sub_meshes.size(), 3u);
    EXPECT_EQ(m.sub_meshes[0].index_count, 0u);
    EXPECT_EQ(m.sub_meshes[1].index_count, 0u);
    // The box gives 12 triangles; the cone adds 4 sides and 2 for its square base, so 18 * 3 = 54
    // indices.
    EXPECT_EQ(m.sub_meshes[2].index_count, (12u + 4 + 2) * 3);
    EXPECT_TRUE(m.valid());
}
