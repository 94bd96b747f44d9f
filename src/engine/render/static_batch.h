#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/mesh_data.h"

namespace hw {

class GameObject;
class Material;
class MeshRenderer;
class Scene;

// Sub-mesh `sub_mesh` of `mesh` alone, with only the vertices it uses.
MeshData sub_mesh_data(const MeshData& mesh, int sub_mesh);

// Copies of one mesh placed by `worlds`, as one mesh in world space: sub-mesh k holds every
// copy's sub-mesh k. Mirroring placements keep their faces turned outward.
MeshData merged_mesh_data(const MeshData& mesh, std::span<const glm::mat4> worlds);

// Scenery that never moves, drawn as one mesh per `chunk` x `chunk` square of the ground plan
// instead of one instance per object: the software rasteriser pays far more per instance than
// per triangle for small meshes. `renderers` share one mesh and equal materials (the first one's
// are used); they are switched off, and the merged objects are made under `parent` (which must
// stay at the origin). `only_sub_mesh`: that sub-mesh alone is merged, with its material (the
// others are drawn some other way). Returns the merged objects; none in a run that draws
// nothing.
std::vector<GameObject*> merge_static(Scene& scene, std::span<MeshRenderer* const> renderers,
                                      GameObject& parent, float chunk,
                                      std::optional<int> only_sub_mesh = std::nullopt);

// A slab that every cell of a ground plan `cells` across had (a floor's grout: one cell across,
// centred on the cell, cell centres at whole numbers from 0), as one slab stretched under each
// `chunk` x `chunk` square instead: the square costs one slab's triangles, not one per cell.
// Its texture still repeats once per cell. The squares are made under `parent` (at the origin).
std::vector<GameObject*> stretched_slabs(Scene& scene, const MeshData& slab,
                                         const Material& material, int layer, glm::ivec2 cells,
                                         int chunk, GameObject& parent);

}  // namespace hw
