#pragma once
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"

// Model recipe text, one statement per line ('#' followed by a non-hex character starts a
// comment; names with spaces are quoted):
//
//   materials body face                      material slot names, before any node or shape
//   node "Model" at 0 1 0 rot 0 90 0 scale 2 {   opens a node (attributes optional)
//       box size 1 2 1 slot 2 color #FF8000   a shape in the current node
//       quad size 0.5 0.25 at 0 1 0.51 material face
//   }
//   node "tp location 0" at 0.5 1.2 0.3      an empty node without '{': an attach point
//
// Shapes: box, rounded_box, sphere, cylinder, capsule, cone, quad, torus. Shape attributes:
// size x y z (quad: x y), radius, height, tube, bevel, segments (3..64), rings (1..64), slot
// (0..5), color #RRGGBB[AA], material NAME; node and shape attributes: at x y z, rot x y z
// (degrees), scale s | scale x y z. Node names may not contain '/': paths such as
// "human/body/newmodel" are nested nodes.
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

// Never fails: malformed lines are logged (with the recipe name and line number) and skipped;
// unclosed nodes are closed at the end.
ModelRecipe parse_model_recipe(std::string_view text, std::string_view name);
// A file that cannot be read is logged and replaced by a single grey box.
ModelRecipe load_model_recipe(const std::filesystem::path& path);
ModelRecipe fallback_model_recipe(std::string_view name);

}  // namespace hw
