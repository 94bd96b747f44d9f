#pragma once
#include <cstdint>

#include "engine/render/mesh_data.h"

namespace hw {

// An immutable mesh the renderer can draw; uploaded on first use. Share it between objects
// (std::shared_ptr) so their draws batch into one instanced call.
class Mesh {
public:
    explicit Mesh(MeshData data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const MeshData& data() const { return data_; }
    int sub_mesh_count() const { return static_cast<int>(data_.sub_meshes.size()); }
    // Bounding sphere in mesh space (for culling against the view).
    glm::vec3 bounds_centre() const { return centre_; }
    float bounds_radius() const { return radius_; }
    uint64_t id() const { return id_; }

private:
    MeshData data_;
    uint64_t id_;
    glm::vec3 centre_{0.0f};
    float radius_ = 0.0f;
};

}  // namespace hw
