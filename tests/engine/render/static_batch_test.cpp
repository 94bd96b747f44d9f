#include "engine/render/static_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "engine/core/engine.h"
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

// One sub-mesh on its own: its triangles over the vertices it uses, renumbered, nothing else.
TEST(StaticBatch, ASubMeshAloneKeepsItsTrianglesAndOnlyItsVertices) {
    const hw::MeshData mesh = two_part_mesh();
    for (int k = 0; k < 2; k++) {
        const hw::MeshData part = hw::sub_mesh_data(mesh, k);
        ASSERT_TRUE(part.valid()) << k;
        ASSERT_EQ(part.sub_meshes.size(), 1u);
        const hw::SubMesh& from = mesh.sub_meshes[static_cast<size_t>(k)];
        ASSERT_EQ(part.indices.size(), from.index_count);
        EXPECT_LT(part.vertex_count(), mesh.vertex_count());
        for (uint32_t i = 0; i < from.index_count; i++) {
            const uint32_t was = mesh.indices[from.first_index + i], now = part.indices[i];
            EXPECT_EQ(part.positions[now], mesh.positions[was]);
            EXPECT_EQ(part.normals[now], mesh.normals[was]);
            EXPECT_EQ(part.uvs[now], mesh.uvs[was]);
        }
    }
    EXPECT_TRUE(hw::sub_mesh_data(mesh, 2).empty());
}

// Merging one sub-mesh leaves the others out, and the merged objects carry its material alone.
TEST(StaticBatch, MergesOneSubMeshWithItsMaterial) {
    hw::Harness h;
    hw::Scene& scene = h.scene();
    const auto mesh = std::make_shared<const hw::Mesh>(two_part_mesh());
    std::vector<hw::MeshRenderer*> renderers;
    for (const glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0)}) {
        hw::GameObject* tile = scene.create("tile");
        tile->set_position(at);
        auto* r = tile->add_component<hw::MeshRenderer>();
        r->mesh = mesh;
        r->materials = {hw::Material(hw::shaders::kLitTexture),
                        hw::Material(hw::shaders::kColorDetailMap)};
        renderers.push_back(r);
    }
    hw::GameObject* parent = scene.create("batches");
    const auto made = hw::merge_static(scene, renderers, *parent, 8.0f, 1);
    ASSERT_EQ(made.size(), 1u);
    const auto* r = made.front()->get_component<hw::MeshRenderer>();
    ASSERT_EQ(r->mesh->sub_mesh_count(), 1);
    EXPECT_EQ(r->mesh->data().triangle_count(), mesh->data().sub_meshes[1].index_count / 3 * 2);
    ASSERT_EQ(r->materials.size(), 1u);
    EXPECT_EQ(&r->materials[0].shader(), &renderers[0]->materials[1].shader());
}

// A cell-sized slab stretched under squares of a 10 x 6 plan in chunks of 4: six squares, the
// last ones shorter, that together cover the plan edge to edge with no overlap, each with one
// slab's triangles, and the texture of their tops repeating once per cell.
TEST(StaticBatch, StretchedSlabsCoverThePlanOncePerSquare) {
    hw::Harness h;
    hw::Scene& scene = h.scene();
    hw::MeshBuilder b;
    b.set_transform(glm::translate(glm::mat4(1.0f), {0, -0.035f, 0}));
    b.box({1, 0.05f, 1});
    const hw::MeshData slab = b.build();
    hw::GameObject* parent = scene.create("floor");
    const hw::Material grout(hw::shaders::kLitTexture);
    const auto made = hw::stretched_slabs(scene, slab, grout, 2, {10, 6}, 4, *parent);
    ASSERT_EQ(made.size(), 6u);
    float area = 0;
    for (hw::GameObject* o : made) {
        EXPECT_EQ(o->parent(), parent);
        EXPECT_EQ(o->layer(), 2);
        const hw::MeshData& m = o->get_component<hw::MeshRenderer>()->mesh->data();
        EXPECT_EQ(m.triangle_count(), slab.triangle_count());
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_FLOAT_EQ(lo.y, -0.06f);
        EXPECT_FLOAT_EQ(hi.y, -0.01f);
        // Edges on the cell borders (cell centres at whole numbers).
        for (const float edge : {lo.x, lo.z, hi.x, hi.z})
            EXPECT_FLOAT_EQ(edge - std::floor(edge), 0.5f);
        EXPECT_GE(lo.x, -0.5f);
        EXPECT_GE(lo.z, -0.5f);
        EXPECT_LE(hi.x, 9.5f);
        EXPECT_LE(hi.z, 5.5f);
        const glm::vec2 cells(hi.x - lo.x, hi.z - lo.z);
        EXPECT_LE(std::max(cells.x, cells.y), 4.0f);
        area += cells.x * cells.y;
        glm::vec2 uv_lo(1e9f), uv_hi(-1e9f);
        for (size_t i = 0; i < m.vertex_count(); i++)
            if (m.normals[i].y > 0.5f) {
                uv_lo = glm::min(uv_lo, m.uvs[i]);
                uv_hi = glm::max(uv_hi, m.uvs[i]);
            }
        // The top's u runs along z and v along x, as on a box's face.
        EXPECT_FLOAT_EQ(uv_hi.x - uv_lo.x, cells.y);
        EXPECT_FLOAT_EQ(uv_hi.y - uv_lo.y, cells.x);
    }
    EXPECT_FLOAT_EQ(area, 60.0f);
}

// A run that draws nothing (headless) batches nothing and leaves the scenery as it was.
TEST(StaticBatch, ARunThatDrawsNothingMergesNothing) {
    hw::Harness h;
    hw::engine().set_frames_drawn(false);
    hw::GameObject* tile = h.scene().create("tile");
    auto* r = tile->add_component<hw::MeshRenderer>();
    r->mesh = std::make_shared<const hw::Mesh>(two_part_mesh());
    hw::MeshRenderer* const renderers[] = {r};
    EXPECT_TRUE(hw::merge_static(h.scene(), renderers, *h.scene().create("batches"), 4.0f).empty());
    EXPECT_TRUE(r->enabled());
}
