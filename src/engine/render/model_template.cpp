/*
 * Turns model recipes into trees of game objects and hands them out in two ways: ModelLibrary
 * keeps finished templates in a process-wide map by name, and a reader registered with the asset
 * loader serves them by file. Both load a recipe, set its name and pass it to
 * build_model_template, which walks the nodes recursively. The name has to be set before building,
 * because the root object is created with it.
 */
#include "engine/render/model_template.h"

#include <map>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/clip_parser.h"
#include "engine/core/engine.h"
#include "engine/platform/asset_loader.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_mesh.h"

namespace hw {
namespace {

// Takes the whole recipe besides the node, since the mesh and the number of materials depend on
// the recipe's material list, which the nodes share.
void build_node(const ModelRecipe& recipe, const RecipeNode& node, GameObject& object) {
    object.set_local_position(node.position);
    object.set_local_rotation(node.rotation);
    object.set_local_scale(node.scale);
    if (!node.shapes.empty()) {
        auto* r = object.add_component<MeshRenderer>();
        // A run that draws nothing keeps the renderers (their materials, their switches) but
        // makes no triangles for them.
        r->mesh = std::make_shared<const Mesh>(
            Engine::get().frames_drawn() ? build_node_mesh(recipe, node) : MeshData());
        // One material per recipe slot, even for slots this node's shapes do not use, so a
        // material index means the same in each node.
        r->materials.assign(recipe.materials.size(), Material());
    }
    for (const RecipeNode& child : node.children)
        build_node(recipe, child, *object.add_child(child.name));
}

// std::less<> lets get() look up a string_view without first making a string of it.
std::map<std::string, std::shared_ptr<const GameObject>, std::less<>>& library() {
    static std::map<std::string, std::shared_ptr<const GameObject>, std::less<>> models;
    return models;
}

}  // namespace

std::shared_ptr<GameObject> build_model_template(const ModelRecipe& recipe) {
    auto root = std::make_shared<GameObject>(recipe.name);
    build_node(recipe, recipe.root, *root);
    return root;
}

std::shared_ptr<const GameObject> ModelLibrary::get(std::string_view name) {
    auto& models = library();
    if (auto it = models.find(name); it != models.end()) return it->second;
    std::string file = "Models/" + std::string(name) + ".model";
    auto path = safe_asset_path(file);
    // A name that gives no usable path ends in the fallback box instead of an error.
    ModelRecipe recipe = path ? load_model_recipe(*path) : fallback_model_recipe(name);
    recipe.name = std::string(name);
    auto tmpl = build_model_template(recipe);
    // Fallback boxes are kept too, so a recipe that failed is not read again until reset().
    models.emplace(std::string(name), tmpl);
    return tmpl;
}

void ModelLibrary::reset() {
    library().clear();
}

// The item models of the characters: each level dresses ten, mostly in items seen before.
constexpr size_t kKeptModels = 128;

void register_model_reader() {
    AssetLoader& loader = AssetLoader::get();
    loader.add_extension_alternative(".prefab", ".model");
    loader.register_reader<GameObject>(
        [](const std::filesystem::path& file, std::string&) {
            ModelRecipe recipe = load_model_recipe(file);
            recipe.name = file.stem().string();
            std::shared_ptr<GameObject> tmpl = build_model_template(recipe);
            // A clip beside the recipe (a rig's motion) comes with it as its default clip.
            std::filesystem::path clip_file = file;
            clip_file.replace_extension(".clip");
            // Without a clip file the template simply gets no Animation.
            if (std::optional<std::string> text = read_file_bytes(clip_file)) {
                auto clip = std::make_shared<AnimationClip>(parse_clip(*text, clip_file.string()));
                auto* anim = tmpl->add_component<Animation>();
                anim->play_automatically = false;
                anim->add_clip(clip);
                anim->set_default_clip(clip->name);
            }
            return tmpl;
        },
        kKeptModels);
}

}  // namespace hw
