#pragma once
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "engine/render/mesh_data.h"

namespace hw {

class GameObject;
class MeshRenderer;
class Scene;

// Copies of one mesh placed by `worlds`, as one mesh in world space: sub-mesh k holds every
// copy's sub-mesh k. Mirroring placements keep their faces turned outward.
MeshData merged_mesh_data(const MeshData& mesh, std::span<const glm::mat4> worlds);

// Scenery that never moves, drawn as one mesh per `chunk` x `chunk` square of the ground plan
// instead of one instance per object: the software rasteriser pays far more per instance than
// per triangle for small meshes. `renderers` share one mesh and equal materials (the first one's
// are used); they are switched off, and the merged objects are made under `parent` (which must
// stay at the origin). Returns the merged objects.
std::vector<GameObject*> merge_static(Scene& scene, std::span<MeshRenderer* const> renderers,
                                      GameObject& parent, float chunk);

}  // namespace hw
