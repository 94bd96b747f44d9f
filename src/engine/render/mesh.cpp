/*
 * Takes over mesh data, checks it and works out the bounds used for culling and drawing order. All
 * of this happens once in the constructor, and the accessors only hand out the results.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/gpu_resource.h"

namespace hw {

Mesh::Mesh(MeshData data) : data_(std::move(data)), id_(next_gpu_resource_id()) {
    if (!data_.valid()) {
        log::error("Mesh data with mismatched attributes or indices replaced by an empty mesh");
        data_ = MeshData{};
    }
    // Data without sub-meshes gets one that spans all indices.
    if (data_.sub_meshes.empty() && !data_.indices.empty())
        data_.sub_meshes.push_back({0, static_cast<uint32_t>(data_.indices.size())});
    for (const SubMesh& sm : data_.sub_meshes) {
        glm::vec3 lo(0.0f), hi(0.0f);
        // The first vertex seeds the box, so the origin does not stretch it; a sub-mesh without
        // indices keeps the origin as its centre.
        for (uint32_t i = sm.first_index; i < sm.first_index + sm.index_count; i++) {
            const glm::vec3& p = data_.positions[data_.indices[i]];
            lo = i == sm.first_index ? p : glm::min(lo, p);
            hi = i == sm.first_index ? p : glm::max(hi, p);
        }
        sub_centres_.push_back((lo + hi) * 0.5f);
    }
    if (data_.positions.empty()) return;
    glm::vec3 lo = data_.positions[0], hi = lo;
    for (const glm::vec3& p : data_.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    centre_ = (lo + hi) * 0.5f;
    // The farthest by squared length, rooted once (the root keeps the order).
    float farthest = 0.0f;
    // Measured from the middle of the box: points at x 0 and 4 give centre 2 and radius 2.
    for (const glm::vec3& p : data_.positions)
        farthest = std::max(farthest, glm::dot(p - centre_, p - centre_));
    radius_ = std::max(radius_, std::sqrt(farthest));
}

Mesh::~Mesh() {
    // Only hands in the id, so a mesh can be destroyed without a GL context.
    release_gpu_resource(id_);
}

}  // namespace hw
