// Feeds arbitrary bytes to the model recipe parser, then bakes what it accepted into meshes.
// Whatever the text, every shape must keep its attributes within their documented ranges and
// refer to an existing material, and the meshes must be well formed with finite positions.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/model_mesh.h"
#include "engine/render/model_recipe.h"

namespace {

void check_mesh(const hw::ModelRecipe& recipe, const hw::MeshData& mesh) {
    if (!mesh.valid()) std::abort();
    if (mesh.sub_meshes.size() != recipe.materials.size()) std::abort();
    auto finite = [](glm::vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const glm::vec3& p : mesh.positions)
        if (!finite(p)) std::abort();
    for (const glm::vec3& n : mesh.normals)
        if (!finite(n) || std::fabs(glm::length(n) - 1.0f) > 1e-3f) std::abort();
    for (uint8_t s : mesh.slots)
        if (s > 5) std::abort();
}

void check_node(const hw::ModelRecipe& recipe, const hw::RecipeNode& node, int depth) {
    // The root plus at most 32 nested blocks, and an empty attach point inside the deepest.
    if (depth > 34) std::abort();
    if (depth > 0 && (node.name.empty() || node.name.find('/') != std::string::npos)) std::abort();
    for (const hw::RecipeShape& s : node.shapes) {
        if (s.material < 0 || static_cast<size_t>(s.material) >= recipe.materials.size())
            std::abort();
        if (s.slot < 0 || s.slot > 5) std::abort();
        if (s.segments < 3 || s.segments > 64 || s.rings < 1 || s.rings > 64) std::abort();
    }
    check_mesh(recipe, hw::build_node_mesh(recipe, node));
    for (const hw::RecipeNode& c : node.children) {
        if (node.find(c.name) == nullptr) std::abort();
        check_node(recipe, c, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hw::log::set_quiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const hw::ModelRecipe recipe = hw::parse_model_recipe(text, "fuzz");
    if (recipe.materials.empty() || recipe.root.name != "fuzz") std::abort();
    check_node(recipe, recipe.root, 0);
    check_mesh(recipe, hw::build_model_mesh(recipe));
    // Paths made of the input's own words must never reach past the tree.
    (void)recipe.root.find(text.substr(0, 64));
    return 0;
}
