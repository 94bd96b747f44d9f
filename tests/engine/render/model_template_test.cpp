/*
 * Builds a small cart as game objects twice, once for a run that draws frames and once for one
 * that does not, and compares the results. Code that looks up parts, renderers or materials can
 * then work the same in both.
 */
#include "engine/render/model_template.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/headless/harness.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace {

constexpr const char* kCart = R"(materials frame basket
node "Model" {
    box size 1 0.5 2 material basket
    node "wheel" at 0.4 -0.3 0.8 {
        cylinder radius 0.2 height 0.1
    }
}
)";

// The same objects, renderers and materials whether frames are drawn or not; triangles only for
// a run that draws them.
TEST(ModelTemplate, ARunThatDrawsNothingGetsTheObjectsWithoutTriangles) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        hw::Harness h;
        // Has to come before the build, which decides there whether the meshes get triangles.
        hw::engine().set_frames_drawn(drawn);
        const auto cart = hw::build_model_template(hw::parse_model_recipe(kCart, "cart"));
        for (const char* part : {"Model", "Model/wheel"}) {
            const hw::GameObject* o = cart->find(part);
            ASSERT_NE(o, nullptr) << part;
            const auto* r = o->get_component<hw::MeshRenderer>();
            ASSERT_NE(r, nullptr) << part;
            // Each part carries the recipe's full material list, although its one shape uses a
            // single entry.
            EXPECT_EQ(r->materials.size(), 2u);
            ASSERT_NE(r->mesh, nullptr);
            EXPECT_EQ(r->mesh->data().triangle_count() > 0, drawn) << part;
        }
    }
}

}  // namespace
