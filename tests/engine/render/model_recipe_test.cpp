/*
 * Checks the path from recipe text to mesh: the parser turns lines into a tree of nodes holding
 * shapes, and the builders turn one node or the whole tree into triangles grouped by material. Bad
 * input never stops the parser; it logs a warning with the line, drops the statement and goes on,
 * so most failure tests look at both the log and what survived. Limits on nesting and vertex count
 * keep extreme text from producing extreme results.
 */
#include "engine/render/model_recipe.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/model_mesh.h"

namespace {

// Shared by the parsing and mesh tests, whose expected counts and positions depend on these exact
// numbers.
constexpr const char* kFigure = R"(# figure
materials body face
node "Model" {
    node "human" at 0 1 0 {
        node "body" {
            node "newmodel" rot 0 90 0 scale 2 {
                box size 1 2 1 slot 2 color #FF8000
                quad size 0.5 0.25 at 0 1 0.51 material face
            }
        }
    }
    node "tp location 0" at 0.5 1.2 0.3
}
sphere radius 0.5 segments 6 rings 4
)";

}  // namespace

TEST(ModelRecipe, ParsesHierarchyShapesAndAttachPoints) {
    hw::log::Capture capture;
    const hw::ModelRecipe r = hw::parse_model_recipe(kFigure, "figure");
    // The message after the check is evaluated only on failure, so front() is not reached while
    // the list is empty.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    EXPECT_EQ(r.root.name, "figure");
    EXPECT_EQ(r.materials, (std::vector<std::string>{"body", "face"}));
    ASSERT_EQ(r.root.children.size(), 1u);
    ASSERT_EQ(r.root.shapes.size(), 1u);  // the sphere after the closing brace
    EXPECT_EQ(r.root.shapes[0].segments, 6);

    const hw::RecipeNode* model = r.root.find("Model");
    ASSERT_NE(model, nullptr);
    // Paths are relative to the node searched, with '/' between names; this is why a name may not
    // contain one.
    const hw::RecipeNode* newmodel = model->find("human/body/newmodel");
    ASSERT_NE(newmodel, nullptr);
    EXPECT_EQ(newmodel->scale, glm::vec3(2));
    // A quarter turn about +y turns +z into +x.
    const glm::vec3 turned = newmodel->rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    ASSERT_EQ(newmodel->shapes.size(), 2u);
    EXPECT_EQ(newmodel->shapes[0].kind, hw::ShapeKind::Box);
    EXPECT_EQ(newmodel->shapes[0].slot, 2);
    // The green byte of #FF8000 is hex 80, which is 128.
    EXPECT_NEAR(newmodel->shapes[0].color.y, 128 / 255.0f, 1e-6f);
    // Materials are stored as an index into the declared list, and "face" is the second.
    EXPECT_EQ(newmodel->shapes[1].material, 1);
    EXPECT_EQ(newmodel->shapes[1].size.x, 0.5f);

    // Quoted names may hold spaces, and a node without braces is a complete, empty node.
    const hw::RecipeNode* tp = model->find("tp location 0");
    ASSERT_NE(tp, nullptr);
    EXPECT_TRUE(tp->shapes.empty());
    EXPECT_TRUE(tp->children.empty());
    EXPECT_EQ(tp->position, glm::vec3(0.5f, 1.2f, 0.3f));
    EXPECT_EQ(model->find("human/nobody"), nullptr);
    EXPECT_EQ(model->find(""), model);
}

TEST(ModelRecipe, NodeMeshesHaveOneSubMeshPerMaterial) {
    const hw::ModelRecipe r = hw::parse_model_recipe(kFigure, "figure");
    const hw::MeshData m = hw::build_node_mesh(r, *r.root.find("Model/human/body/newmodel"));
    ASSERT_EQ(m.sub_meshes.size(), 2u);
    // The box names no material and so falls into the first one.
    EXPECT_EQ(m.sub_meshes[0].index_count, 36u);  // 12 triangles of the box
    EXPECT_EQ(m.sub_meshes[1].index_count, 6u);   // the quad
    EXPECT_TRUE(m.valid());
    EXPECT_EQ(m.slots[0], 2);
    // Empty nodes give empty meshes with the sub-mesh count kept.
    const hw::MeshData empty = hw::build_node_mesh(r, *r.root.find("Model/tp location 0"));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.sub_meshes.size(), 2u);
    // Baked: transforms of the chain apply (box 2 high, scaled by 2, lifted by 1).
    const hw::MeshData all = hw::build_model_mesh(r);
    // Only the first sub-mesh is measured because the quad on the second reaches higher: (1 +
    // 0.125) * 2 + 1 = 3.25. The box top is 1 * 2 + 1 = 3, and the sphere at the root stays below
    // that.
    float top = -1e9f;
    for (uint32_t i = 0; i < all.sub_meshes[0].index_count; i++)
        top = std::max(top, all.positions[all.indices[i]].y);
    EXPECT_NEAR(top, 3.0f, 1e-5f);
}

TEST(ModelRecipe, MalformedLinesAreLoggedAndSkipped) {
    struct Case {
        const char* text;
        const char* log_fragment;
        size_t shapes_in_root;
    };
    // Where a good box stands beside the bad line, the expected count is 1, which shows that only
    // the bad statement was lost. A shape with one bad attribute is dropped whole rather than
    // built with a default.
    const Case cases[] = {
        {"box size 1 2\n", "needs 3 numbers", 0},
        {"box size 1 x 1\nbox\n", "bad number 'x'", 1},
        {"pyramid size 1\nbox\n", "unknown statement 'pyramid'", 1},
        {"box slot 9\n", "slot must be 0 to 5", 0},
        {"sphere segments 100000\n", "segments must be 3 to 64", 0},
        {"box size nan 1 1\n", "bad number 'nan'", 0},
        {"box size 1e30 1 1\n", "bad number '1e30'", 0},
        {"box color #12\n", "is not #RRGGBB", 0},
        {"box material hat\n", "unknown material 'hat'", 0},
        {"node \"a\nbox\n", "unterminated quoted name", 1},
        {"}\nbox\n", "'}' without an open node", 1},
        {"node \"a/b\"\n", "contains '/'", 0},
        {"box\nmaterials a b\n", "must come before", 1},
        {"box wobble 3\n", "unknown attribute 'wobble'", 0},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier one cannot satisfy this check.
        hw::log::Capture capture;
        const hw::ModelRecipe r = hw::parse_model_recipe(c.text, "broken");
        EXPECT_TRUE(capture.contains(hw::log::Level::Warning, c.log_fragment)) << c.text;
        EXPECT_TRUE(capture.contains("Model recipe 'broken' line ")) << c.text;
        EXPECT_EQ(r.root.shapes.size(), c.shapes_in_root) << c.text;
    }
}

TEST(ModelRecipe, RejectedNodeSkipsItsBlockAndKeepsBracesMatched) {
    hw::log::Capture capture;
    // The skip has to count the braces of "inner" as well. If it ended at the first closing brace,
    // the next one would close "a" and the sphere would land in the root beside the cone.
    const hw::ModelRecipe r = hw::parse_model_recipe(
        "node \"a\" {\n  node \"bad\" wobble 1 {\n    box\n    node \"inner\" {\n    }\n  }\n  "
        "sphere\n}\ncone\n",
        "r");
    EXPECT_TRUE(capture.contains("node and its block skipped"));
    const hw::RecipeNode* a = r.root.find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->children.empty());
    ASSERT_EQ(a->shapes.size(), 1u);
    EXPECT_EQ(a->shapes[0].kind, hw::ShapeKind::Sphere);
    ASSERT_EQ(r.root.shapes.size(), 1u);
    EXPECT_EQ(r.root.shapes[0].kind, hw::ShapeKind::Cone);
}

TEST(ModelRecipe, UnclosedAndDeepNestingEndSafely) {
    hw::log::Capture capture;
    const hw::ModelRecipe open =
        hw::parse_model_recipe("node \"a\" {\nnode \"b\" {\nbox\n", "open");
    // Nodes still open at the end of the text are kept with their contents, not thrown away.
    EXPECT_TRUE(capture.contains("2 unclosed node(s)"));
    ASSERT_NE(open.root.find("a/b"), nullptr);
    EXPECT_EQ(open.root.find("a/b")->shapes.size(), 1u);

    std::string deep;
    for (int i = 0; i < 200; i++) deep += "node \"n\" {\n";
    const hw::ModelRecipe d = hw::parse_model_recipe(deep, "deep");
    EXPECT_TRUE(capture.contains("nested too deeply"));
    int depth = 0;
    // Each level has a single child, so following the first child measures the full depth.
    for (const hw::RecipeNode* n = &d.root; !n->children.empty(); n = &n->children[0]) depth++;
    EXPECT_LE(depth, 33);
}

// Text can ask for any number of shapes; the built mesh stops growing at a fixed budget
// (131072 vertices, a torus of 64 x 64 has 16384) instead of exhausting memory.
TEST(ModelRecipe, OversizedRecipesBuildBoundedMeshes) {
    std::string text;
    // Asks for 40 * 16384 = 655360 vertices, five times the budget.
    for (int i = 0; i < 40; i++) text += "torus segments 64 rings 64\n";
    const hw::ModelRecipe r = hw::parse_model_recipe(text, "huge");
    ASSERT_EQ(r.root.shapes.size(), 40u);
    // The whole-model and single-node builders must both respect the budget.
    for (bool whole : {true, false}) {
        hw::log::Capture capture;
        const hw::MeshData m = whole ? hw::build_model_mesh(r) : hw::build_node_mesh(r, r.root);
        EXPECT_TRUE(capture.contains(hw::log::Level::Warning, "'huge' has more than 131072"));
        EXPECT_TRUE(m.valid());
        // The budget is checked to within one torus either way, so the test does not fix whether
        // the shape that reaches the limit is kept or left out.
        EXPECT_GE(m.vertex_count(), 131072u - 16384u);
        EXPECT_LE(m.vertex_count(), 131072u + 16384u);
    }
}

// Each number is limited, but nested scales multiply: faces far beyond any sane size still get
// unit normals (their squared length overflows a float).
TEST(ModelRecipe, HugeNestedScalesKeepUnitNormals) {
    // The edges come to 10000 to the fourth power, 1e16. The cross product of two is about 1e32,
    // which a float holds, but its square of 1e64 is far past the float limit of about 3.4e38.
    const hw::ModelRecipe r = hw::parse_model_recipe(
        "node a scale 10000 {\nnode b scale 10000 {\nnode c scale 10000 {\n"
        "box size 10000 10000 10000\n}\n}\n}\n",
        "huge");
    const hw::MeshData m = hw::build_model_mesh(r);
    ASSERT_FALSE(m.empty());
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

TEST(ModelRecipe, MissingFileGivesPlaceholderBox) {
    hw::log::Capture capture;
    const hw::ModelRecipe r = hw::load_model_recipe("/nonexistent/thing.model");
    EXPECT_TRUE(
        capture.contains(hw::log::Level::Error, "thing.model is missing; using a placeholder box"));
    // The name comes from the file name without its extension, even when the file cannot be read.
    EXPECT_EQ(r.name, "thing");
    EXPECT_FALSE(hw::build_model_mesh(r).empty());
}

TEST(ModelRecipe, TestAssetsParseCleanly) {
    for (const char* name : {"shopper.model", "shelf.model"}) {
        hw::log::Capture capture;
        const hw::ModelRecipe r =
            hw::load_model_recipe(std::filesystem::path(HW_SOURCE_ASSETS) / "Models/Test" / name);
        // Any log line fails the test, so the assets must parse without a single warning.
        EXPECT_TRUE(capture.lines().empty()) << name << ": " << capture.lines().front().text;
        EXPECT_FALSE(hw::build_model_mesh(r).empty()) << name;
    }
}
