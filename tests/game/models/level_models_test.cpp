// The model recipes a level is built from: each parses cleanly, has the sub-meshes its colouring
// expects (one material per sub-mesh, in colour order), carries its attach points and stays
// inside the cells it occupies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/model_mesh.h"
#include "engine/render/model_recipe.h"
#include "game/actors/character_template.h"

namespace {

struct ModelCase {
    const char* name;
    std::vector<std::string> materials;  // sub-mesh order
    std::vector<const char*> drawn;      // nodes that carry shapes
    std::vector<const char*> attach;     // empty nodes
    glm::vec2 min_xz, max_xz;            // the cells the model may occupy (rotation 0)
};

const glm::vec2 kCellMin{-0.5f, -0.5f}, kCellMax{0.5f, 0.5f};

const std::vector<ModelCase>& cases() {
    static const std::vector<ModelCase> c = {
        {"floor_tile", {"floor", "grout"}, {"Model"}, {}, kCellMin, kCellMax},
        {"wall", {"body", "baseboard"}, {"Model"}, {}, {-0.52f, -0.52f}, {0.52f, 0.52f}},
        {"shelf_two_tone", {"frame", "accent"}, {"Model"}, {"roll spot"}, kCellMin, kCellMax},
        {"shelf_one_tone", {"body"}, {"Model"}, {"roll spot"}, kCellMin, kCellMax},
        {"wall_unit", {"body", "trim", "panel"}, {"Model"}, {}, kCellMin, kCellMax},
        {"cashier",
         {"counter", "accent", "trim", "base"},
         {"Model", "human/body/newmodel"},
         {},
         kCellMin,
         {1.5f, 1.5f}},
        {"wall_poster", {"poster", "frame"}, {"Model"}, {}, kCellMin, kCellMax},
        {"floor_poster", {"poster", "frame"}, {"Model"}, {}, {-1.5f, -2.5f}, {2.5f, 1.5f}},
        {"jumbo_poster", {"poster", "frame"}, {"Model"}, {}, {-1.5f, -3.5f}, {3.5f, 1.5f}},
        {"dev_cashier_part", {"marker"}, {"Model"}, {}, kCellMin, kCellMax},
        {"dev_keep_clear", {"marker"}, {"Model"}, {}, kCellMin, kCellMax},
        {"dev_doorway", {"marker"}, {"Model"}, {}, kCellMin, kCellMax},
        {"dev_display_area_1", {"marker"}, {"Model"}, {}, kCellMin, kCellMax},
        {"dev_display_area_2", {"marker"}, {"Model"}, {}, kCellMin, kCellMax},
        {"dev_start_area", {"marker"}, {"Model"}, {}, kCellMin, kCellMax},
        {"frozen", {"main"}, {"Model"}, {}, kCellMin, kCellMax},
        {"low display", {"main"}, {"Model"}, {}, kCellMin, kCellMax},
        {"pallet", {"main"}, {"Model"}, {}, kCellMin, kCellMax},
        // One wing of the car park: along the near side of a store centred on the origin and
        // round its near left corner, 20 units deep.
        {"car_park", {"main"}, {"Model"}, {"bay A0", "bay B14"}, {-35, -35}, {15, -15}},
        {"parked_car", {"main"}, {"Model"}, {}, {-1.7f, -0.9f}, {1.7f, 0.9f}},
        {"roll_pack", {"main"}, {"Model"}, {}, {-0.2f, -0.3f}, {0.2f, 0.3f}},
        {"roll_single", {"main"}, {"Model"}, {}, {-0.25f, -0.25f}, {0.25f, 0.25f}},
        {"character",
         {"figure"},
         {"human/head", "human/hand1", "human/hand2"},
         {"human/body", "human/head/hair", "human/head/eyes", "human/head/mouth", "human/emote",
          "cart", "punch_detector"},
         {-0.5f, -0.5f},
         {0.5f, 1.5f}},
    };
    return c;
}

std::filesystem::path model_path(const std::string& name) {
    return std::filesystem::path(HW_SOURCE_ASSETS) / "Models" / (name + ".model");
}

// Model-space matrix of a node given by a '/' path, or nothing when a step is missing.
std::optional<glm::mat4> node_matrix(const hw::ModelRecipe& r, const std::string& path) {
    glm::mat4 m(1.0f);
    const hw::RecipeNode* node = &r.root;
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        node = node->find(path.substr(start, end - start));
        if (!node) return std::nullopt;
        m = m * hw::local_matrix(node->position, node->rotation, node->scale);
        start = end + 1;
    }
    return m;
}

struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
    void add(const hw::MeshData& mesh, const glm::mat4& m) {
        for (const glm::vec3& p : mesh.positions) {
            const glm::vec3 w(m * glm::vec4(p, 1));
            min = glm::min(min, w);
            max = glm::max(max, w);
        }
    }
};

}  // namespace

TEST(LevelModels, EveryRecipeParsesWithItsSubMeshesAttachPointsAndFootprint) {
    for (const ModelCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(std::filesystem::exists(model_path(c.name)));
        hw::log::Capture capture;
        const hw::ModelRecipe r = hw::load_model_recipe(model_path(c.name));
        for (const hw::log::Line& line : capture.lines()) ADD_FAILURE() << line.text;
        EXPECT_EQ(r.materials, c.materials);

        for (const char* path : c.drawn) {
            const hw::RecipeNode* node = r.root.find(path);
            ASSERT_NE(node, nullptr) << path;
            EXPECT_FALSE(node->shapes.empty()) << path;
        }
        for (const char* path : c.attach) {
            const hw::RecipeNode* node = r.root.find(path);
            ASSERT_NE(node, nullptr) << path;
            if (node->children.empty()) {
                EXPECT_TRUE(node->shapes.empty()) << path << " is an attach point";
            }
        }

        // Every sub-mesh is used, so each colour given to the model shows somewhere.
        const hw::MeshData mesh = hw::build_model_mesh(r);
        EXPECT_TRUE(mesh.valid());
        ASSERT_EQ(mesh.sub_meshes.size(), c.materials.size());
        for (size_t i = 0; i < mesh.sub_meshes.size(); i++)
            EXPECT_GT(mesh.sub_meshes[i].index_count, 0u) << "sub-mesh " << c.materials[i];

        Bounds b;
        b.add(mesh, glm::mat4(1.0f));
        EXPECT_GE(b.min.x, c.min_xz.x - 0.021f);
        EXPECT_GE(b.min.z, c.min_xz.y - 0.021f);
        EXPECT_LE(b.max.x, c.max_xz.x + 0.021f);
        EXPECT_LE(b.max.z, c.max_xz.y + 0.021f);
        EXPECT_GE(b.min.y, c.name == std::string("roll_single") ? -0.2f : -0.1f)
            << "nothing sinks into the floor";
    }
}

// Units stand in rows, side by side along z and back to back along x: the frame of a shelf or
// display (every part along the row but its goods) runs a little past the cell's sides, and a
// shelf's back panel reaches its back edge, so neighbours meet without a seam of floor between
// them.
TEST(LevelModels, RowUnitsMeetTheirNeighbours) {
    struct Case {
        const char* name;
        bool back_to_back;
    };
    for (const Case c :
         {Case{"shelf_two_tone", true}, Case{"shelf_one_tone", true}, Case{"wall_unit", false}}) {
        SCOPED_TRACE(c.name);
        const hw::ModelRecipe r = hw::load_model_recipe(model_path(c.name));
        float back = 1.0f;
        int frame_parts = 0;
        auto walk = [&](auto&& self, const hw::RecipeNode& node, const glm::mat4& parent) -> void {
            const glm::mat4 m = parent * hw::local_matrix(node.position, node.rotation, node.scale);
            for (const hw::RecipeShape& shape : node.shapes) {
                if (shape.slot == 0) continue;  // goods keep their own spacing
                ASSERT_TRUE(shape.kind == hw::ShapeKind::Box ||
                            shape.kind == hw::ShapeKind::RoundedBox);
                Bounds b;
                hw::MeshData corners;
                for (int i = 0; i < 8; i++)
                    corners.positions.push_back(
                        shape.position +
                        shape.rotation * (glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                                    i & 4 ? 0.5f : -0.5f) *
                                          shape.size * shape.scale));
                b.add(corners, m);
                if (b.max.z - b.min.z < 0.5f) continue;  // a crate on a shelf
                EXPECT_LT(b.min.z, -0.5f);
                EXPECT_GT(b.max.z, 0.5f);
                back = std::min(back, b.min.x);
                frame_parts++;
            }
            for (const hw::RecipeNode& child : node.children) self(self, child, m);
        };
        walk(walk, r.root, glm::mat4(1.0f));
        EXPECT_GT(frame_parts, 3);
        if (c.back_to_back) {
            EXPECT_LE(back, -0.5f);
        }
    }
}

// The colouring recolours the child "Model" and the cashier's "human/body/newmodel" as a whole:
// those renderers must hold every sub-mesh of their colours.
TEST(LevelModels, ColouredNodesHoldAllTheirSubMeshes) {
    for (const char* name : {"wall", "shelf_two_tone", "wall_unit", "cashier", "floor_tile"}) {
        SCOPED_TRACE(name);
        const hw::ModelRecipe r = hw::load_model_recipe(model_path(name));
        const hw::RecipeNode* model = r.root.find("Model");
        ASSERT_NE(model, nullptr);
        const hw::MeshData mesh = hw::build_node_mesh(r, *model);
        ASSERT_EQ(mesh.sub_meshes.size(), r.materials.size());
        for (const hw::SubMesh& s : mesh.sub_meshes) EXPECT_GT(s.index_count, 0u);
    }
    const hw::ModelRecipe cashier = hw::load_model_recipe(model_path("cashier"));
    const hw::MeshData person =
        hw::build_node_mesh(cashier, *cashier.root.find("human/body/newmodel"));
    EXPECT_GT(person.sub_meshes.at(0).index_count, 0u);
}

// A pack stands on its shelf's "roll spot" inside the cell, and the three cart anchors hold
// three packs side by side and on top without them overlapping or leaving the basket.
TEST(LevelModels, PacksFitOnShelvesAndInTheCart) {
    const hw::ModelRecipe pack = hw::load_model_recipe(model_path("roll_pack"));
    const hw::MeshData pack_mesh = hw::build_model_mesh(pack);
    Bounds pack_bounds;
    pack_bounds.add(pack_mesh, glm::mat4(1.0f));
    EXPECT_NEAR(pack_bounds.min.y, 0.0f, 1e-4f) << "the pack's origin is its bottom";

    for (const char* shelf : {"shelf_two_tone", "shelf_one_tone"}) {
        SCOPED_TRACE(shelf);
        const hw::ModelRecipe r = hw::load_model_recipe(model_path(shelf));
        const auto spot = node_matrix(r, "roll spot");
        ASSERT_TRUE(spot);
        Bounds on_shelf;
        on_shelf.add(pack_mesh, *spot);
        EXPECT_GE(on_shelf.min.x, -0.45f);
        EXPECT_LE(on_shelf.max.x, 0.5f);
        EXPECT_GE(on_shelf.min.z, -0.5f);
        EXPECT_LE(on_shelf.max.z, 0.5f);
        // Something of the shelf's top surface lies right under the spot.
        Bounds shelf_bounds;
        shelf_bounds.add(hw::build_model_mesh(r), glm::mat4(1.0f));
        const glm::vec3 at((*spot)[3]);
        EXPECT_LT(at.y, shelf_bounds.max.y);
        EXPECT_GT(at.y, 0.5f) << "the pack shows above the goods";
    }

    // The cart item carries the pack anchors.
    const hw::ModelRecipe cart_recipe = hw::load_model_recipe(
        std::filesystem::path(HW_SOURCE_ASSETS) / "Skins/Prefabs/Carts/cart-ol reliable.model");
    Bounds slots[3];
    for (int i = 0; i < 3; i++) {
        const auto m = node_matrix(cart_recipe, "tp location " + std::to_string(i));
        ASSERT_TRUE(m) << i;
        slots[i].add(pack_mesh, *m);
    }
    auto overlap = [](const Bounds& a, const Bounds& b) {
        const float eps = 0.005f;
        return a.min.x + eps < b.max.x && b.min.x + eps < a.max.x && a.min.y + eps < b.max.y &&
               b.min.y + eps < a.max.y && a.min.z + eps < b.max.z && b.min.z + eps < a.max.z;
    };
    EXPECT_FALSE(overlap(slots[0], slots[1]));
    EXPECT_FALSE(overlap(slots[0], slots[2]));
    EXPECT_FALSE(overlap(slots[1], slots[2]));
    Bounds cart;
    cart.add(hw::build_node_mesh(cart_recipe, cart_recipe.root), glm::mat4(1.0f));
    for (const Bounds& s : slots) {
        EXPECT_GE(s.min.x, cart.min.x);
        EXPECT_LE(s.max.x, cart.max.x);
        EXPECT_GE(s.min.z, cart.min.z);
        EXPECT_LE(s.max.z, cart.max.z);
    }
}

// The character recipe and the character template built in code name their parts alike, so the
// recipe's shapes can dress the template's nodes.
TEST(LevelModels, CharacterRecipeHasEveryTemplatePart) {
    const hw::ModelRecipe r = hw::load_model_recipe(model_path("character"));
    for (const char* path :
         {character_parts::human, character_parts::body, character_parts::head,
          character_parts::hair, character_parts::eyes, character_parts::mouth,
          character_parts::hand_1, character_parts::hand_2, character_parts::emote,
          character_parts::cart, character_parts::punch_detector})
        EXPECT_NE(r.root.find(path), nullptr) << path;
}
