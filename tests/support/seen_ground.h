/*
 * Files the upward-facing triangles of the map surroundings' meshes into a grid of plan squares,
 * then answers whether a point lies on ground. The constructor fills the grid once, and Covers
 * reads it without changing it. Both go through Square, so a triangle and a point over it meet
 * under the same key. Mesh positions are used as stored, so they must be in the same space as the
 * points asked about.
 */
#pragma once
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/mapgen/map_control.h"

// Where the ground the camera can see lies: the store's floor, and the up-facing faces of the car
// park round it (seen from above, x and z).
class SeenGround {
public:
    explicit SeenGround(const mapControl& map) {
        if (!map.surroundings()) return;
        for (const auto& part : map.surroundings()->children()) {
            const auto* r = part->get_component<hw::MeshRenderer>();
            if (!r || !r->mesh) continue;
            const hw::MeshData& m = r->mesh->data();
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                                c = m.positions[m.indices[t + 2]];
                // A unit normal with y above 0.5 leans less than 60 degrees from straight up, so
                // walls and undersides drop out. The winding of the indices decides which way a
                // face points.
                if (glm::normalize(glm::cross(b - a, c - a)).y <= 0.5f) continue;
                // Listed in every square of the plan its bounds touch.
                const glm::vec2 lo = glm::min(glm::min(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)),
                                              glm::vec2(c.x, c.z));
                const glm::vec2 hi = glm::max(glm::max(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)),
                                              glm::vec2(c.x, c.z));
                for (int x = Square(lo.x); x <= Square(hi.x); x++)
                    for (int z = Square(lo.y); z <= Square(hi.y); z++)
                        faces_[{x, z}].push_back(
                            {glm::vec2(a.x, a.z), glm::vec2(b.x, b.z), glm::vec2(c.x, c.z)});
            }
        }
    }
    // In `p`, y holds the world's z. Cells are centred on whole numbers, so the floor runs from
    // -0.5 to map_w - 0.5.
    bool Covers(glm::vec2 p) const {
        const float edge = static_cast<float>(mapControl::map_w) - 0.5f;
        if (p.x >= -0.5f && p.x <= edge && p.y >= -0.5f && p.y <= edge) return true;
        auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        const auto square = faces_.find({Square(p.x), Square(p.y)});
        if (square == faces_.end()) return false;
        for (const auto& f : square->second) {
            const float s0 = side(f[0], f[1], p), s1 = side(f[1], f[2], p),
                        s2 = side(f[2], f[0], p);
            // Either winding counts, and so does a zero, which puts points on a shared edge
            // inside.
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    }

private:
    // Floor, not a plain cast: -0.5 belongs to square -1, while a cast would put it in square 0.
    static int Square(float v) { return static_cast<int>(std::floor(v / 2.0f)); }
    std::map<std::pair<int, int>, std::vector<std::array<glm::vec2, 3>>> faces_;
};
