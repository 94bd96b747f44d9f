#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hw {

enum class ShapeKind { Box, RoundedBox, Sphere, Cylinder, Capsule, Cone, Quad, Torus };

// One primitive inside a node, placed in the node's local space.
struct RecipeShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};  // box, rounded box (full extents), quad (x, y)
    float radius = 0.5f;   // sphere, cylinder, capsule, cone; torus ring radius
    float height = 1.0f;   // cylinder, capsule (caps included), cone
    float tube = 0.1f;     // torus
    float bevel = 0.1f;    // rounded box
    int segments = 8;
    int rings = 4;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};  // vertex colour (tints the slot colour)
    int slot = 1;           // colour slot: 0 = vertex colour only, 1..5 = "_Col1".."_Col5"
    int material = 0;       // index into ModelRecipe::materials = the sub-mesh
};

// A named node. Empty nodes (no shapes) serve as attach points such as "tp location 0".
struct RecipeNode {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    std::vector<RecipeShape> shapes;
    std::vector<RecipeNode> children;

    // Descendant by a '/'-separated path of child names ("human/body/newmodel"); first match
    // at each level. An empty path is this node.
    const RecipeNode* find(std::string_view path) const;
};

struct ModelRecipe {
    std::string name;
    std::vector<std::string> materials{"main"};  // material slot names = sub-mesh order
    RecipeNode root;                             // named after the recipe
};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
glm::quat euler_degrees(glm::vec3 degrees);

// Never fails: malformed lines are logged (with the recipe name and line number) and skipped;
// unclosed nodes are closed at the end.
ModelRecipe parse_model_recipe(std::string_view text, std::string_view name);
// A file that cannot be read is logged and replaced by a single grey box.
ModelRecipe load_model_recipe(const std::filesystem::path& path);
ModelRecipe fallback_model_recipe(std::string_view name);

}  // namespace hw
