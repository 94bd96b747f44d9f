#include "engine/render/static_batch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "engine/headless/harness.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"

namespace {

// A box over a smaller box, each its own sub-mesh: a floor tile's face and grout.
hw::MeshData two_part_mesh() {
    hw::MeshBuilder b(2);
    b.set_sub_mesh(0);
    b.box({0.9f, 0.1f, 0.6f});
    b.set_sub_mesh(1);
    b.set_transform(glm::translate(glm::mat4(1.0f), {0.2f, -0.3f, 0.1f}));
    b.box({0.4f, 0.2f, 0.4f});
    return b.build();
}

glm::vec3 corner(const hw::MeshData& m, size_t index) {
    return m.positions[m.indices[index]];
}

}  // namespace

// Each copy's sub-mesh k lands in the merged sub-mesh k, placed as its world says: corners,
// normals turned with it, and every face still wound outward (mirrored placements included, and
// copies turned alike elsewhere, whose normals are shared).
TEST(StaticBatch, MergedCopiesKeepPlaceNormalsAndWinding) {
    const hw::MeshData mesh = two_part_mesh();
    const glm::mat4 worlds[] = {
        glm::translate(glm::mat4(1.0f), {3, 0, 5}),
        glm::rotate(glm::translate(glm::mat4(1.0f), {-2, 0, 1}), glm::radians(90.0f), {0, 1, 0}),
        glm::scale(glm::translate(glm::mat4(1.0f), {0, 1, 0}), {-1, 1, 1}),
        glm::rotate(glm::translate(glm::mat4(1.0f), {7, 0, -4}), glm::radians(90.0f), {0, 1, 0}),
    };
    const size_t copies = std::size(worlds);
    const hw::MeshData merged = hw::merged_mesh_data(mesh, worlds);
    ASSERT_TRUE(merged.valid());
    ASSERT_EQ(merged.sub_meshes.size(), 2u);
    EXPECT_EQ(merged.vertex_count(), mesh.vertex_count() * copies);
    for (size_t k = 0; k < 2; k++) {
        const hw::SubMesh& from = mesh.sub_meshes[k];
        const hw::SubMesh& into = merged.sub_meshes[k];
        ASSERT_EQ(into.index_count, from.index_count * copies) << k;
        for (size_t copy = 0; copy < copies; copy++) {
            const bool mirrored = copy == 2;
            for (uint32_t t = 0; t < from.index_count; t += 3) {
                const size_t at = into.first_index + copy * from.index_count + t;
                const glm::vec3 a = corner(merged, at), b = corner(merged, at + 1),
                                c = corner(merged, at + 2);
                auto placed = [&](uint32_t i) {
                    return glm::vec3(worlds[copy] *
                                     glm::vec4(corner(mesh, from.first_index + t + i), 1.0f));
                };
                EXPECT_LT(glm::distance(a, placed(0)), 1e-5f);
                EXPECT_LT(glm::distance(mirrored ? c : b, placed(1)), 1e-5f);
                EXPECT_LT(glm::distance(mirrored ? b : c, placed(2)), 1e-5f);
                const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
                EXPECT_NEAR(glm::dot(merged.normals[merged.indices[at]], face), 1.0f, 1e-4f)
                    << "sub-mesh " << k << " copy " << copy << " triangle " << t / 3;
            }
        }
    }
}

// Objects by chunks of the ground plan: one merged object per chunk under the parent, with the
// first renderer's materials and layer, holding every triangle; the originals are switched off.
TEST(StaticBatch, MergesByChunkAndSwitchesTheOriginalsOff) {
    hw::Harness h;
    hw::Scene& scene = h.scene();
    const auto mesh = std::make_shared<const hw::Mesh>(two_part_mesh());
    std::vector<hw::MeshRenderer*> renderers;
    // Two in the chunk at the origin, one beyond it in x, one below it in z.
    for (const glm::vec3 at : {glm::vec3(0.5f, 0, 0.5f), glm::vec3(3.5f, 0, 2.5f),
                               glm::vec3(4.5f, 0, 0.5f), glm::vec3(1.5f, 0, -0.5f)}) {
        hw::GameObject* tile = scene.create("tile");
        tile->set_position(at);
        tile->set_layer(3);
        auto* r = tile->add_component<hw::MeshRenderer>();
        r->mesh = mesh;
        r->materials = {hw::Material(hw::shaders::kLitTexture),
                        hw::Material(hw::shaders::kColorDetailMap)};
        r->materials[0].set_color("_Color", {0.5f, 0.25f, 1, 1});
        renderers.push_back(r);
    }
    hw::GameObject* parent = scene.create("batches");
    const std::vector<hw::GameObject*> made = hw::merge_static(scene, renderers, *parent, 4.0f);
    ASSERT_EQ(made.size(), 3u);
    size_t triangles = 0;
    for (hw::GameObject* o : made) {
        EXPECT_EQ(o->parent(), parent);
        EXPECT_EQ(o->layer(), 3);
        const auto* r = o->get_component<hw::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->materials.size(), 2u);
        EXPECT_EQ(r->materials[0].get_color("_Color"), glm::vec4(0.5f, 0.25f, 1, 1));
        triangles += r->mesh->data().triangle_count();
        // Its copies lie inside its own chunk.
        const glm::vec3 first = r->mesh->data().positions.front();
        for (const glm::vec3& p : r->mesh->data().positions) {
            EXPECT_EQ(std::floor(p.x / 4.0f), std::floor(first.x / 4.0f));
            EXPECT_EQ(std::floor(p.z / 4.0f), std::floor(first.z / 4.0f));
        }
    }
    EXPECT_EQ(triangles, mesh->data().triangle_count() * 4);
    for (const hw::MeshRenderer* r : renderers) EXPECT_FALSE(r->enabled());
}
