#pragma once
#include <cstdint>
#include <vector>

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
    // The middle of a sub-mesh's bounding box in mesh space (for drawing order).
    glm::vec3 sub_mesh_centre(int sub_mesh) const {
        return sub_centres_[static_cast<size_t>(sub_mesh)];
    }
    uint64_t id() const { return id_; }

private:
    MeshData data_;
    uint64_t id_;
    glm::vec3 centre_{0.0f};
    float radius_ = 0.0f;
    std::vector<glm::vec3> sub_centres_;
};

}  // namespace hw
