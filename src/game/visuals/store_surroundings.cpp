#include "game/visuals/store_surroundings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"

namespace {

// Toy-box paint for the parked cars.
constexpr std::array<glm::vec4, 6> kPaints = {
    glm::vec4(0.87f, 0.29f, 0.25f, 1.0f), glm::vec4(0.25f, 0.50f, 0.85f, 1.0f),
    glm::vec4(0.95f, 0.77f, 0.24f, 1.0f), glm::vec4(0.93f, 0.93f, 0.91f, 1.0f),
    glm::vec4(0.30f, 0.69f, 0.42f, 1.0f), glm::vec4(0.62f, 0.40f, 0.78f, 1.0f)};

// The paint slot of the car recipe.
constexpr uint8_t kPaintSlot = 1;

// The car park is drawn in squares this wide, so the parts out of view are left out; faces
// wider than that (the ground, the long lines) make one mesh of their own, a few big triangles.
constexpr float kChunk = 10.0f;
constexpr std::pair<int, int> kWideFaces{std::numeric_limits<int>::max(), 0};

const hw::MeshRenderer* ModelRenderer(const hw::GameObject& model_template) {
    const hw::GameObject* model = model_template.find("Model");
    const hw::MeshRenderer* r = model ? model->get_component<hw::MeshRenderer>() : nullptr;
    return r && r->mesh && !r->mesh->data().empty() ? r : nullptr;
}

void Append(hw::MeshData& into, const hw::MeshData& part) {
    const auto base = static_cast<uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    into.colors.insert(into.colors.end(), part.colors.begin(), part.colors.end());
    into.slots.insert(into.slots.end(), part.slots.begin(), part.slots.end());
    for (const uint32_t i : part.indices) into.indices.push_back(base + i);
}

using Chunks = std::map<std::pair<int, int>, hw::MeshData>;

std::pair<int, int> ChunkOf(glm::vec3 p) {
    return {static_cast<int>(std::floor(p.x / kChunk)), static_cast<int>(std::floor(p.z / kChunk))};
}

// Sorts the triangles of `mesh` into `chunks` by the square of the ground plan their middle
// lies in, the wide ones under a key of their own.
void SplitIntoChunks(const hw::MeshData& mesh, Chunks& chunks) {
    // Where each vertex went last: a face's corners mostly go to the same square.
    struct Placed {
        hw::MeshData* chunk = nullptr;
        uint32_t index = 0;
    };
    std::vector<Placed> placed(mesh.vertex_count());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]],
                        b = mesh.positions[mesh.indices[t + 1]],
                        c = mesh.positions[mesh.indices[t + 2]];
        const glm::vec3 extent = glm::max(glm::max(a, b), c) - glm::min(glm::min(a, b), c);
        hw::MeshData& out =
            chunks[std::max(extent.x, extent.z) > kChunk ? kWideFaces
                                                         : ChunkOf((a + b + c) / 3.0f)];
        for (size_t k = t; k < t + 3; k++) {
            const uint32_t v = mesh.indices[k];
            if (placed[v].chunk != &out) {
                placed[v] = {&out, static_cast<uint32_t>(out.positions.size())};
                out.positions.push_back(mesh.positions[v]);
                out.normals.push_back(mesh.normals[v]);
                if (!mesh.uvs.empty()) out.uvs.push_back(mesh.uvs[v]);
                out.colors.push_back(mesh.colors[v]);
                out.slots.push_back(mesh.slots[v]);
            }
            out.indices.push_back(placed[v].index);
        }
    }
}

}  // namespace

std::vector<hw::GameObject*> StoreSurroundings::Build(hw::Scene& scene, hw::GameObject& parent,
                                                      const hw::GameObject& car_park,
                                                      const hw::GameObject& parked_car, int map_w,
                                                      unsigned seed, glm::vec4 fascia) {
    std::vector<hw::GameObject*> made;
    const hw::MeshRenderer* wing = ModelRenderer(car_park);
    const hw::MeshRenderer* car = ModelRenderer(parked_car);
    if (!hw::engine().frames_drawn() || !wing || !car) return made;
    // The cars in each paint, each one mesh with the paint in its vertex colours: every car and
    // the ground they stand on draw together.
    std::vector<hw::MeshData> painted;
    for (const glm::vec4& paint : kPaints) {
        hw::MeshData m = car->mesh->data();
        for (size_t i = 0; i < m.colors.size() && i < m.slots.size(); i++)
            if (m.slots[i] == kPaintSlot) m.colors[i] *= paint;
        painted.push_back(std::move(m));
    }
    std::vector<glm::vec3> bays;
    for (const auto& child : car_park.children())
        if (std::string_view(child->name()).starts_with("bay "))
            bays.push_back(child->local_position());

    std::minstd_rand pick(seed + 1);
    auto chance = [&] {
        return static_cast<float>(pick() - pick.min()) / (pick.max() - pick.min());
    };
    const float centre = static_cast<float>(map_w - 1) * 0.5f;
    // The cars by the square they stand in and their paint.
    std::map<std::pair<std::pair<int, int>, size_t>, std::vector<glm::mat4>> cars;
    std::vector<glm::mat4> wings;
    for (int turn = 0; turn < 4; turn++) {
        const glm::mat4 placed = glm::rotate(
            glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f, centre)),
            glm::radians(90.0f * static_cast<float>(turn)), glm::vec3(0.0f, 1.0f, 0.0f));
        wings.push_back(placed);
        for (const glm::vec3& bay : bays) {
            if (chance() >= kBaysTaken) continue;
            // Nose in or nose out (the car's nose is +x, the bays run along z), a little off
            // the bay's middle.
            const float facing = chance() < 0.5f ? 90.0f : -90.0f;
            const glm::vec3 nudge((chance() - 0.5f) * 0.3f, 0.0f, (chance() - 0.5f) * 0.5f);
            const glm::mat4 world = glm::rotate(glm::translate(placed, bay + nudge),
                                                glm::radians(facing), glm::vec3(0.0f, 1.0f, 0.0f));
            cars[{ChunkOf(glm::vec3(world[3])), pick() % painted.size()}].push_back(world);
        }
    }
    Chunks chunks;
    SplitIntoChunks(hw::merged_mesh_data(wing->mesh->data(), wings), chunks);
    for (const auto& [where, worlds] : cars)
        Append(chunks[where.first], hw::merged_mesh_data(painted[where.second], worlds));
    hw::Material material = wing->materials.front();
    material.set_color("_Col2", fascia);
    for (auto& [key, chunk] : chunks) {
        chunk.sub_meshes = {{0, static_cast<uint32_t>(chunk.indices.size())}};
        hw::GameObject* object = scene.create("car park", &parent);
        object->set_layer(wing->game_object().layer());
        auto* renderer = object->add_component<hw::MeshRenderer>();
        renderer->mesh = std::make_shared<hw::Mesh>(std::move(chunk));
        renderer->materials = {material};
        made.push_back(object);
    }
    return made;
}
