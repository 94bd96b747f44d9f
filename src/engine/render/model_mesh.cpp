/*
 * Runs a recipe's shapes through a MeshBuilder, either one node's own shapes or the whole tree
 * with each node's transform multiplied onto its parent's. The tree walk takes a node's shapes
 * before its children and ends altogether once the vertex budget is spent, so what is left out is
 * whatever comes later in that order.
 */
#include "engine/render/model_mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/log.h"

namespace hw {
namespace {

// A recipe's text may ask for any number of shapes; this bounds the memory one model takes
// (the game's models have a few thousand vertices at most).
constexpr size_t kMaxModelVertices = size_t{1} << 17;

// Transform, part, colour and slot persist in the builder, so all four are set for every shape;
// otherwise it would inherit those of the shape before.
void add_shape(MeshBuilder& b, const RecipeShape& s, const glm::mat4& parent) {
    b.set_transform(parent * local_matrix(s.position, s.rotation, s.scale));
    b.set_sub_mesh(s.material);
    b.set_color(s.color);
    b.set_slot(static_cast<uint8_t>(s.slot));
    switch (s.kind) {
        case ShapeKind::Box:
            b.box(s.size);
            break;
        case ShapeKind::RoundedBox:
            b.rounded_box(s.size, s.bevel);
            break;
        case ShapeKind::Sphere:
            b.sphere(s.radius, s.segments, s.rings);
            break;
        case ShapeKind::Cylinder:
            b.cylinder(s.radius, s.height, s.segments);
            break;
        case ShapeKind::Capsule:
            b.capsule(s.radius, s.height, s.segments, s.rings);
            break;
        case ShapeKind::Cone:
            b.cone(s.radius, s.height, s.segments);
            break;
        case ShapeKind::Quad:
            b.quad({s.size.x, s.size.y});
            break;
        case ShapeKind::Torus:
            b.torus(s.radius, s.tube, s.segments, s.rings);
            break;
    }
}

// Adds shapes until the vertex budget is spent; false when some were left out.
bool add_shapes(MeshBuilder& b, const RecipeNode& node, const glm::mat4& parent) {
    for (const RecipeShape& s : node.shapes) {
        // Checked before a shape and not after, so the last one may run past the limit; the
        // builder's clamps on segments and rings bound by how much.
        if (b.vertex_count() >= kMaxModelVertices) return false;
        add_shape(b, s, parent);
    }
    return true;
}

bool add_tree(MeshBuilder& b, const RecipeNode& node, const glm::mat4& parent) {
    if (!add_shapes(b, node, parent)) return false;
    for (const RecipeNode& c : node.children)
        if (!add_tree(b, c, parent * local_matrix(c.position, c.rotation, c.scale))) return false;
    return true;
}

void warn_too_big(const ModelRecipe& recipe) {
    log::warning("Model recipe '" + recipe.name + "' has more than " +
                 std::to_string(kMaxModelVertices) +
                 " vertices; the remaining shapes are left out");
}

}  // namespace

glm::mat4 local_matrix(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
    // Applies right to left: a point is scaled, then rotated, then moved, so the scale acts along
    // the shape's own axes.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

MeshData build_node_mesh(const ModelRecipe& recipe, const RecipeNode& node) {
    MeshBuilder b(static_cast<int>(recipe.materials.size()));
    if (!add_shapes(b, node, glm::mat4(1.0f))) warn_too_big(recipe);
    return b.build();
}

MeshData build_model_mesh(const ModelRecipe& recipe) {
    MeshBuilder b(static_cast<int>(recipe.materials.size()));
    if (!add_tree(b, recipe.root, glm::mat4(1.0f))) warn_too_big(recipe);
    return b.build();
}

}  // namespace hw
