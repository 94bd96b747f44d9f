/*
 * Joins many copies of a mesh into fewer, larger ones so that still scenery takes fewer draws.
 * merge_static groups renderers into square chunks by position, bakes each group's world matrices
 * into one mesh through merged_mesh_data and switches the originals off. stretched_slabs covers a
 * grid of cells with one scaled slab per chunk instead of one per cell. Both return the objects
 * they create under `parent`.
 */
#include "engine/render/static_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace hw {

namespace {

// How many different turns a merge remembers the normals of.
constexpr size_t kSharedTurns = 8;

}  // namespace

// Keeps only the vertices the sub-mesh uses, renumbered in order of first use: indices 7, 9, 7
// become 0, 1, 0. A number out of range gives an empty mesh.
MeshData sub_mesh_data(const MeshData& mesh, int sub_mesh) {
    MeshData out;
    if (sub_mesh < 0 || static_cast<size_t>(sub_mesh) >= mesh.sub_meshes.size()) return out;
    const SubMesh& sm = mesh.sub_meshes[static_cast<size_t>(sub_mesh)];
    // UINT32_MAX marks a vertex not copied yet.
    std::vector<uint32_t> renumbered(mesh.vertex_count(), UINT32_MAX);
    for (uint32_t i = sm.first_index; i < sm.first_index + sm.index_count; i++) {
        const uint32_t v = mesh.indices[i];
        if (renumbered[v] == UINT32_MAX) {
            renumbered[v] = static_cast<uint32_t>(out.positions.size());
            out.positions.push_back(mesh.positions[v]);
            out.normals.push_back(mesh.normals[v]);
            if (!mesh.uvs.empty()) out.uvs.push_back(mesh.uvs[v]);
            if (!mesh.colors.empty()) out.colors.push_back(mesh.colors[v]);
            if (!mesh.slots.empty()) out.slots.push_back(mesh.slots[v]);
        }
        out.indices.push_back(renumbered[v]);
    }
    out.sub_meshes.push_back({0, static_cast<uint32_t>(out.indices.size())});
    return out;
}

// Vertices are laid out copy by copy, so vertex i of copy c is at c * n + i; the index loop below
// relies on this. The matrices must be invertible for the normals, so no axis may be scaled to
// zero.
MeshData merged_mesh_data(const MeshData& mesh, std::span<const glm::mat4> worlds) {
    MeshData out;
    const size_t n = mesh.vertex_count();
    // Sized once: a store's floor merges hundreds of copies per mesh.
    const size_t copies = worlds.size();
    out.positions.reserve(n * copies);
    out.normals.reserve(n * copies);
    out.uvs.reserve(mesh.uvs.size() * copies);
    out.colors.reserve(mesh.colors.size() * copies);
    out.slots.reserve(mesh.slots.size() * copies);
    out.indices.reserve(mesh.indices.size() * copies);
    // Copies turned alike share their normals: they are worked out once per turn (a floor's
    // tiles take one of four).
    std::vector<std::pair<glm::mat3, size_t>> turns;
    for (const glm::mat4& world : worlds) {
        const glm::mat3 turn(world);
        const auto seen = std::find_if(turns.begin(), turns.end(),
                                       [&](const auto& t) { return t.first == turn; });
        if (seen == turns.end()) {
            // Records where this copy's normals begin, so it must run before they are pushed. Once
            // the list is full, further turns still come out right but are worked out for each
            // copy.
            if (turns.size() < kSharedTurns) turns.push_back({turn, out.normals.size()});
            // The inverse transpose keeps normals perpendicular to their faces when the axes are
            // scaled differently.
            const glm::mat3 normal_matrix = glm::transpose(glm::inverse(turn));
            for (size_t i = 0; i < n; i++)
                out.normals.push_back(glm::normalize(normal_matrix * mesh.normals[i]));
        } else {
            for (size_t i = 0; i < n; i++) out.normals.push_back(out.normals[seen->second + i]);
        }
        for (size_t i = 0; i < n; i++)
            out.positions.push_back(glm::vec3(world * glm::vec4(mesh.positions[i], 1.0f)));
        out.uvs.insert(out.uvs.end(), mesh.uvs.begin(), mesh.uvs.end());
        out.colors.insert(out.colors.end(), mesh.colors.begin(), mesh.colors.end());
        out.slots.insert(out.slots.end(), mesh.slots.begin(), mesh.slots.end());
    }
    std::vector<SubMesh> subs = mesh.sub_meshes;
    if (subs.empty()) subs.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
    // Sub-meshes outside, copies inside: two sub-meshes and three copies give A A A B B B, so each
    // stays one range and matches the same material as before.
    for (const SubMesh& sm : subs) {
        const auto first = static_cast<uint32_t>(out.indices.size());
        for (size_t copy = 0; copy < worlds.size(); copy++) {
            const auto base = static_cast<uint32_t>(copy * n);
            // A negative determinant turns the winding of triangles round; swapping two corners
            // turns it back, or back-face culling would hide the outer sides.
            const bool mirrored = glm::determinant(glm::mat3(worlds[copy])) < 0.0f;
            // Leftover indices that make no whole triangle are dropped: 7 indices give two
            // triangles.
            for (uint32_t t = sm.first_index; t + 2 < sm.first_index + sm.index_count; t += 3) {
                const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1],
                               c = mesh.indices[t + 2];
                if (mirrored)
                    out.indices.insert(out.indices.end(), {base + a, base + c, base + b});
                else
                    out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
            }
        }
        out.sub_meshes.push_back({first, static_cast<uint32_t>(out.indices.size()) - first});
    }
    return out;
}

// Mesh, materials, layer and name are taken from the first renderer, so all of them must share
// these. On an early return nothing is made and the renderers stay on.
std::vector<GameObject*> merge_static(Scene& scene, std::span<MeshRenderer* const> renderers,
                                      GameObject& parent, float chunk,
                                      std::optional<int> only_sub_mesh) {
    std::vector<GameObject*> made;
    // A run that draws nothing has nothing to batch for the rasteriser.
    if (renderers.empty() || !renderers.front()->mesh || chunk <= 0.0f ||
        !Engine::get().frames_drawn())
        return made;
    std::map<std::pair<int, int>, std::vector<glm::mat4>> by_chunk;
    for (MeshRenderer* r : renderers) {
        const glm::mat4& world = r->game_object().world_matrix();
        // floor rather than a plain cast: with a chunk of 10, x = -3 falls in cell -1 and x = 3 in
        // cell 0, where a cast would put both in 0. An object belongs to the chunk of its origin,
        // however far it reaches.
        const auto cx = static_cast<int>(std::floor(world[3].x / chunk));
        const auto cz = static_cast<int>(std::floor(world[3].z / chunk));
        by_chunk[{cx, cz}].push_back(world);
        // Switches off the whole renderer, also when only one sub-mesh is merged; its other
        // sub-meshes need a merge of their own to be seen.
        r->set_enabled(false);
    }
    const MeshRenderer& first = *renderers.front();
    const MeshData part =
        only_sub_mesh ? sub_mesh_data(first.mesh->data(), *only_sub_mesh) : MeshData{};
    std::vector<Material> materials = first.materials;
    // The merged part has a single sub-mesh, so it gets a single material. The index is clamped:
    // sub-mesh 3 with two materials takes the second.
    if (only_sub_mesh && !materials.empty())
        materials = {materials[std::min(static_cast<size_t>(std::max(*only_sub_mesh, 0)),
                                        materials.size() - 1)]};
    for (const auto& [cell, worlds] : by_chunk) {
        GameObject* object = scene.create(first.game_object().name() + " batch", &parent);
        object->set_layer(first.game_object().layer());
        auto* renderer = object->add_component<MeshRenderer>();
        renderer->mesh = std::make_shared<Mesh>(
            merged_mesh_data(only_sub_mesh ? part : first.mesh->data(), worlds));
        renderer->materials = materials;
        made.push_back(object);
    }
    return made;
}

// Cells are centred on whole numbers, and `slab` is taken as one cell wide around the origin. Ten
// cells in chunks of 4 give widths 4, 4 and 2 with centres at 1.5, 5.5 and 8.5. The height is not
// stretched.
std::vector<GameObject*> stretched_slabs(Scene& scene, const MeshData& slab,
                                         const Material& material, int layer, glm::ivec2 cells,
                                         int chunk, GameObject& parent) {
    std::vector<GameObject*> made;
    if (slab.empty() || chunk <= 0) return made;
    for (int x0 = 0; x0 < cells.x; x0 += chunk)
        for (int z0 = 0; z0 < cells.y; z0 += chunk) {
            const glm::vec2 size(std::min(chunk, cells.x - x0), std::min(chunk, cells.y - z0));
            const glm::vec3 centre(static_cast<float>(x0) + (size.x - 1) * 0.5f, 0.0f,
                                   static_cast<float>(z0) + (size.y - 1) * 0.5f);
            const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), centre),
                                               glm::vec3(size.x, 1.0f, size.y));
            const glm::mat4 placed[] = {world};
            MeshData mesh = merged_mesh_data(slab, placed);
            // A face's uv runs 0..1 across it; across a stretched face it runs once per cell.
            // Box faces map u and v along the next two axes after the one they face.
            const glm::vec3 stretch(size.x, 1.0f, size.y);
            for (size_t i = 0; i < mesh.uvs.size() && i < mesh.normals.size(); i++) {
                const glm::vec3 n = glm::abs(mesh.normals[i]);
                // The largest part of the normal tells which way the face looks: 0 for x, 1 for y,
                // 2 for z.
                const int axis = n.x >= n.y && n.x >= n.z ? 0 : n.y >= n.z ? 1 : 2;
                // For the top of a slab 4 by 2 the axis is 1, so u is multiplied by the z size, 2,
                // and v by the x size, 4.
                mesh.uvs[i] *= glm::vec2(stretch[(axis + 1) % 3], stretch[(axis + 2) % 3]);
            }
            GameObject* object = scene.create("slab", &parent);
            object->set_layer(layer);
            auto* renderer = object->add_component<MeshRenderer>();
            renderer->mesh = std::make_shared<Mesh>(std::move(mesh));
            renderer->materials = {material};
            made.push_back(object);
        }
    return made;
}

}  // namespace hw
