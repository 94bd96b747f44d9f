#pragma once
#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/model_recipe.h"

namespace hw {

// A template object built from a model recipe: one object per node with the node's name and
// placement, a MeshRenderer where the node has shapes (one material per recipe material, all of
// the lit colour-slot shader). Copies share the meshes. In a run that draws nothing the meshes
// are empty: nothing but the screen reads them.
std::shared_ptr<GameObject> build_model_template(const ModelRecipe& recipe);

// Templates of assets/Models/<name>.model, built once per process and shared. A missing or
// damaged recipe gives a grey box (logged).
class ModelLibrary {
public:
    static std::shared_ptr<const GameObject> get(std::string_view name);
    static void reset();
};

// Lets the asset loader serve object templates from model recipes ("Assets/....prefab" may be
// served by a ".model" file of the same name). A ".clip" file beside the recipe gives the
// template an Animation holding that clip as its default (not played automatically).
void register_model_reader();

}  // namespace hw
