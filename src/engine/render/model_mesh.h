#pragma once
#include <glm/mat4x4.hpp>

#include "engine/render/mesh_data.h"
#include "engine/render/model_recipe.h"

namespace hw {

// Local transform of a node (or shape): translate * rotate * scale.
glm::mat4 local_matrix(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);

// The node's own shapes in the node's local space, one sub-mesh per recipe material (empty
// sub-meshes included, so sub-mesh i always pairs with material i).
MeshData build_node_mesh(const ModelRecipe& recipe, const RecipeNode& node);
// The whole tree baked into the root's space (for props drawn as one object).
MeshData build_model_mesh(const ModelRecipe& recipe);

}  // namespace hw
