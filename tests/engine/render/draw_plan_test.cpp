/*
 * Checks what a DrawPlan makes of a camera, a render list and a target size: which draws stay, in
 * what order, how they fall into batches and which pixels they may touch. Tables of cases feed
 * build, and the results are read back through draws, batches, viewport, depth_fills and scissor.
 * The planned draws point at the items of the list handed in, so that list has to outlive the plan
 * and keep its storage still until the checks are done. Viewports, covered rectangles and clips
 * count y from the top, while the planned pixel rectangles count it from the bottom.
 */
#include "engine/render/draw_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/render/model_mesh.h"
#include "test_scene.h"

// The plan needs no GL context: these run wherever the tests run.
namespace {

constexpr glm::ivec2 kTarget{320, 180};

// The scale is applied before the translation, so it never moves the centre: at({30, 0, 5}, 50) is
// a box fifty times as large, still centred on x = 30.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// Looks along +z from 5 units in front of the origin.
hw::Camera front_camera() {
    hw::Camera cam;
    // Only the position is set. A box centred at z therefore lies z + 5 in front of the eye, which
    // is how the depths in the ordering tests come about: z = 10 is depth 15.
    cam.position = {0, 0, -5};
    return cam;
}

// Returns the addresses the plan stored, not copies, so a test can tell two equal items apart by
// their place in the list. Growing the list after build would leave these pointers dangling.
std::vector<const hw::DrawItem*> planned_items(const hw::DrawPlan& plan) {
    std::vector<const hw::DrawItem*> out;
    for (const hw::PlannedDraw& d : plan.draws()) out.push_back(d.item);
    return out;
}

}  // namespace

TEST(DrawPlan, ViewportInTargetPixelsFromTheBottom) {
    struct Case {
        glm::vec4 viewport;
        glm::ivec2 target;
        bool planned;
        glm::ivec4 pixels;
    };
    // The lower edge in GL is the target height less the viewport's top and height. For the second
    // row that is 100 - (0 + 50) = 50, and for the third 100 - (50 + 50) = 0. The last row asks
    // for a tenth of a pixel of height, which comes out as 0 and so cannot be planned.
    const Case cases[] = {
        {{0, 0, 1, 1}, {320, 180}, true, {0, 0, 320, 180}},
        // The top right quarter: y counted from the top in the camera, from the bottom in GL.
        {{0.5f, 0, 0.5f, 0.5f}, {200, 100}, true, {100, 50, 100, 50}},
        {{0.25f, 0.5f, 0.5f, 0.5f}, {200, 100}, true, {50, 0, 100, 50}},
        {{0, 0, 0, 1}, {200, 100}, false, {0, 0, 0, 100}},
        {{0, 0, 1, 0.001f}, {200, 100}, false, {0, 100, 200, 0}},
    };
    TestScene scene;
    hw::Material m(hw::shaders::kColorDetailMap);
    // The fields are mesh, sub-mesh index, material, world matrix and layer. The box stands in the
    // middle of the view, so an empty plan can only come from the viewport.
    scene.draws.push_back({scene.box.get(), 0, &m, glm::mat4(1.0f), 0});
    for (const Case& c : cases) {
        hw::Camera cam = front_camera();
        cam.viewport = c.viewport;
        hw::DrawPlan plan;
        EXPECT_EQ(plan.build(cam, scene.list(), c.target), c.planned);
        // Checked for refused cases too: the viewport is filled in even when build returns false
        // because a side came out as zero.
        EXPECT_EQ(plan.viewport(), c.pixels);
        // A refused build must also leave no draws behind.
        EXPECT_EQ(plan.draws().size(), c.planned ? 1u : 0u);
    }
}

TEST(DrawPlan, CullsWhatTheCameraCannotSee) {
    TestScene scene;
    hw::Material m(hw::shaders::kColorDetailMap);
    struct Case {
        std::string name;
        hw::DrawItem item;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"in front", {scene.box.get(), 0, &m, at({0, 0, 0}), 0}, true},
        {"far to the right", {scene.box.get(), 0, &m, at({50, 0, 0}), 0}, false},
        {"far to the left", {scene.box.get(), 0, &m, at({-50, 0, 0}), 0}, false},
        {"above the view", {scene.box.get(), 0, &m, at({0, 30, 0}), 0}, false},
        {"behind the camera", {scene.box.get(), 0, &m, at({0, 0, -20}), 0}, false},
        {"beyond the far plane", {scene.box.get(), 0, &m, at({0, 0, 600}), 0}, false},
        // Centre outside the view, body reaching into it.
        {"huge beside the view", {scene.box.get(), 0, &m, at({30, 0, 5}, glm::vec3(50)), 0}, true},
        {"just inside the right edge", {scene.box.get(), 0, &m, at({5.5f, 0, 0}), 0}, true},
        {"on a layer the camera hides", {scene.box.get(), 0, &m, at({0, 0, 0}), 3}, false},
        {"on a layer past 31", {scene.box.get(), 0, &m, at({0, 0, 0}), 40}, false},
        {"no material", {scene.box.get(), 0, nullptr, at({0, 0, 0}), 0}, false},
        {"no mesh", {nullptr, 0, &m, at({0, 0, 0}), 0}, false},
        {"sub-mesh past the last", {scene.box.get(), 1, &m, at({0, 0, 0}), 0}, false},
        {"negative sub-mesh", {scene.box.get(), -1, &m, at({0, 0, 0}), 0}, false},
    };
    hw::Camera cam = front_camera();
    // Every layer bit but the third is set. Layer 40 has no bit in a 32-bit mask, and shifting by
    // it would be undefined in C++, so the plan has to reject such a layer before it tests the
    // mask.
    cam.culling_mask = ~(1u << 3);
    for (const Case& c : cases) {
        const std::vector<hw::DrawItem> draws{c.item};
        hw::DrawPlan plan;
        // A view in which everything is culled is still a successful plan: build returns true and
        // draws is empty. False is kept for a view without pixels.
        ASSERT_TRUE(plan.build(cam, {draws, {}, {}, {}}, kTarget));
        // Each case lists a single item, so the size alone says whether it was kept. The items
        // without mesh or material, or with a bad sub-mesh index, must be dropped without being
        // followed.
        EXPECT_EQ(plan.draws().size(), c.drawn ? 1u : 0u) << c.name;
    }
}

TEST(DrawPlan, HidesWhatLiesWhollyUnderOneOpaqueFill) {
    // The unit box at the origin covers about x 127..193, y 57..123 of the 320 x 180 view.
    struct Case {
        std::string name;
        glm::vec4 viewport;
        glm::vec3 position;
        // Opaque screen rectangles as x, y, width and height, from the top left of the whole
        // target.
        std::vector<glm::ivec4> covered;
        bool drawn;
    };
    const glm::vec4 full{0, 0, 1, 1};
    // A fill hides the box only if it holds all of its screen box. The panel at 100, 30 spans x
    // 100..220 and y 30..150 and so holds 127..193 by 57..123; the small one spans only 150..170
    // by 80..100. In the right-half view the box is centred on screen x 240, but on x 80 when
    // counted from the view's own edge, so mixing up the two would let the left fill hide it.
    const std::vector<Case> cases = {
        {"no fill", full, {0, 0, 0}, {}, true},
        {"whole screen", full, {0, 0, 0}, {{0, 0, 320, 180}}, false},
        {"a panel round the box", full, {0, 0, 0}, {{100, 30, 120, 120}}, false},
        {"a panel over its centre only", full, {0, 0, 0}, {{150, 80, 20, 20}}, true},
        {"the left half", full, {0, 0, 0}, {{0, 0, 160, 180}}, true},
        // Two fills that meet still leave the box drawn: each must hold it whole.
        {"two halves", full, {0, 0, 0}, {{0, 0, 160, 180}, {160, 0, 160, 180}}, true},
        {"one of several", full, {0, 0, 0}, {{0, 0, 10, 10}, {100, 30, 120, 120}}, false},
        {"a panel beside it", full, {0, 0, 0}, {{0, 0, 100, 180}}, true},
        // The view in the right half of the target: screen pixels, not viewport pixels.
        {"right-half view, left fill", {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {{0, 0, 160, 180}}, true},
        {"right-half view, right fill", {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {{160, 0, 160, 180}}, false},
        {"bottom-half view, top fill", {0, 0.5f, 1, 0.5f}, {0, 0, 0}, {{0, 0, 320, 90}}, true},
        {"bottom-half view, bottom fill", {0, 0.5f, 1, 0.5f}, {0, 0, 0}, {{0, 90, 320, 90}}, false},
        // Reaching behind the eye it has no screen box: never hidden.
        {"round the eye", full, {0, 0, -5}, {{0, 0, 320, 180}}, true},
    };
    TestScene scene;
    hw::Material m(hw::shaders::kColorDetailMap);
    for (const Case& c : cases) {
        const std::vector<hw::DrawItem> draws{{scene.box.get(), 0, &m, at(c.position), 0}};
        hw::Camera cam = front_camera();
        cam.viewport = c.viewport;
        hw::DrawPlan plan;
        // The covered rectangles are the last member of the render list. They take part in culling
        // here, while the next test looks at the depth fills made from them.
        ASSERT_TRUE(plan.build(cam, {draws, {}, {}, c.covered}, kTarget));
        EXPECT_EQ(plan.draws().size(), c.drawn ? 1u : 0u) << c.name;
    }
}

TEST(DrawPlan, DepthFillsAreTheCoveredPartsOfTheViewFromTheBottom) {
    struct Case {
        std::string name;
        glm::vec4 viewport;
        std::vector<glm::ivec4> covered;  // from the top left
        std::vector<glm::ivec4> fills;    // from the bottom left
    };
    const glm::vec4 full{0, 0, 1, 1};
    // Each fill is the covered rectangle cut to the view and then turned over. Across the
    // right-half view, x 100..200 is cut to 160..200, and rows 40..60 from the top begin at 180 -
    // 60 = 120 from the bottom. Over the top-half view, rows 80..100 are cut to 80..90, which
    // leaves a height of 10 starting at 90. A rectangle that misses the view gives no fill at all,
    // not an empty one.
    const std::vector<Case> cases = {
        {"nothing covered", full, {}, {}},
        {"a panel at the top", full, {{10, 0, 100, 20}}, {{10, 160, 100, 20}}},
        {"a panel at the bottom", full, {{0, 150, 320, 30}}, {{0, 0, 320, 30}}},
        {"reaching past the target", full, {{300, 170, 50, 50}}, {{300, 0, 20, 10}}},
        {"two panels",
         full,
         {{0, 0, 10, 10}, {20, 20, 10, 10}},
         {{0, 170, 10, 10}, {20, 150, 10, 10}}},
        {"beside a right-half view", {0.5f, 0, 0.5f, 1}, {{0, 0, 160, 180}}, {}},
        {"across a right-half view",
         {0.5f, 0, 0.5f, 1},
         {{100, 40, 100, 20}},
         {{160, 120, 40, 20}}},
        {"over a top-half view", {0, 0, 1, 0.5f}, {{0, 80, 320, 20}}, {{0, 90, 320, 10}}},
    };
    TestScene scene;
    for (const Case& c : cases) {
        hw::Camera cam = front_camera();
        cam.viewport = c.viewport;
        hw::DrawPlan plan;
        // No draws are added in this test: the fills depend on the view and the covered rectangles
        // alone.
        ASSERT_TRUE(plan.build(cam, {scene.draws, {}, {}, c.covered}, kTarget));
        const std::vector<glm::ivec4> fills(plan.depth_fills().begin(), plan.depth_fills().end());
        EXPECT_EQ(fills, c.fills) << c.name;
    }
}

TEST(DrawPlan, OpaqueGroupsNearestFirstThenTransparentBackToFront) {
    TestScene scene;
    hw::Material& near_group = scene.material(hw::shaders::kColorDetailMapGold);
    hw::Material& far_group = scene.material(hw::shaders::kColorDetailMapGold);
    // A gradient colour is state of the whole batch, so this one difference keeps two materials of
    // the same shader in separate groups.
    far_group.set_color("_Gradient0", {1, 0, 1, 1});
    hw::Material& glass = scene.material(hw::shaders::kUnlitTransparent);
    // In list order: transparent first, the near group's far member before its near one.
    scene.draws = {
        {scene.box.get(), 0, &glass, at({0, 0, 1}), 0},
        {scene.box.get(), 0, &near_group, at({0, 0, 10}), 0},
        {scene.box.get(), 0, &far_group, at({0.5f, 0, 3}), 0},
        {scene.box.get(), 0, &glass, at({0, 0, 6}), 0},
        {scene.box.get(), 0, &near_group, at({0, 0, 0}), 0},
        {scene.box.get(), 0, &far_group, at({-0.5f, 0, 2}), 0},
    };
    const auto& d = scene.draws;
    hw::DrawPlan plan;
    ASSERT_TRUE(plan.build(front_camera(), scene.list(), kTarget));
    // The near group (nearest at depth 5) before the far group (nearest at depth 7), each
    // near to far; then the glass from the back.
    const std::vector<const hw::DrawItem*> order{&d[4], &d[1], &d[5], &d[2], &d[3], &d[0]};
    // Sorting by depth alone would put the near group's second box, at depth 15, behind both boxes
    // of the far group at 7 and 8. It comes earlier because a group is placed by its nearest
    // member, which keeps the group in one batch. The glass follows at depths 11 and 6.
    EXPECT_EQ(planned_items(plan), order);
    const std::vector<bool> transparent{false, false, false, false, true, true};
    for (size_t i = 0; i < order.size(); i++)
        EXPECT_EQ(plan.draws()[i].transparent, transparent[i]) << i;
    // Asserted, not just expected, because the lines below index into the batches.
    ASSERT_EQ(plan.batches().size(), 3u);
    EXPECT_EQ(plan.batches()[0].count, 2u);
    EXPECT_EQ(plan.batches()[1].count, 2u);
    // Neighbouring glass with the same state shares a call.
    EXPECT_EQ(plan.batches()[2].first, 4u);
    EXPECT_EQ(plan.batches()[2].count, 2u);
}

TEST(DrawPlan, OfTwoPartsOfOneObjectTheOneInFrontFirst) {
    // A floor tile seen from above: its face before the grout slab under it, whatever the
    // order of the list, so that the slab's hidden top is never shaded.
    const hw::ModelRecipe recipe =
        hw::load_model_recipe(std::filesystem::path(HW_SOURCE_ASSETS) / "Models/floor_tile.model");
    const hw::Mesh tile(hw::build_model_mesh(recipe));
    // Sub-mesh 0 is the face and sub-mesh 1 the grout slab. The draws below rely on these indices.
    ASSERT_EQ(tile.sub_mesh_count(), 2);
    hw::Material face(hw::shaders::kLitTexture), grout(hw::shaders::kLitTexture);
    grout.set_color("_Color", {0.8f, 0.8f, 0.8f, 1});
    // Seen from below (a camera under the floor) the slab is the nearer part.
    for (const auto& [eye, first] : {std::pair{glm::vec3(0, 8, -4), 0}, {glm::vec3(0, -8, -4), 1}})
        for (bool grout_listed_first : {true, false}) {
            hw::Camera cam;
            cam.position = eye;
            cam.look_at({0, 0, 0});
            // Both parts share one matrix, so the distance to the object's origin is the same for
            // both. Only the bounds of each sub-mesh can tell which is nearer.
            std::vector<hw::DrawItem> draws{{&tile, 0, &face, glm::mat4(1.0f), 0},
                                            {&tile, 1, &grout, glm::mat4(1.0f), 0}};
            // Both list orders are tried, since a sort that treats the parts as equal could pass
            // with one of them by luck.
            if (grout_listed_first) std::swap(draws[0], draws[1]);
            hw::DrawPlan plan;
            ASSERT_TRUE(plan.build(cam, {draws, {}, {}, {}}, kTarget));
            ASSERT_EQ(plan.draws().size(), 2u);
            // Compared by sub-mesh and not by address, because the swap changes which part sits at
            // which place in the list.
            EXPECT_EQ(plan.draws()[0].item->sub_mesh, first) << eye.y << grout_listed_first;
        }
}

TEST(DrawPlan, TransparentDrawsBetweenOthersSplitTheirBatch) {
    // Back to front puts another glass between two of one kind: three calls, not two.
    TestScene scene;
    hw::Material& clear = scene.material(hw::shaders::kUnlitTransparent);
    hw::Material& tinted = scene.material(hw::shaders::kUnlitTransparent);
    tinted.set_texture("_MainTex", scene.face);
    scene.draws = {
        {scene.box.get(), 0, &clear, at({0, 0, 1}), 0},
        {scene.box.get(), 0, &tinted, at({0, 0, 2}), 0},
        {scene.box.get(), 0, &clear, at({0, 0, 3}), 0},
    };
    hw::DrawPlan plan;
    ASSERT_TRUE(plan.build(front_camera(), scene.list(), kTarget));
    const auto& d = scene.draws;
    // The depths are 8, 7 and 6 from the back, so the tinted box falls between the clear ones.
    // Joining the clear ones into one batch would break the blending order.
    EXPECT_EQ(planned_items(plan), (std::vector<const hw::DrawItem*>{&d[2], &d[1], &d[0]}));
    EXPECT_EQ(plan.batches().size(), 3u);
}

TEST(DrawPlan, BatchesDrawsThatShareEveryPerBatchState) {
    TestScene scene;
    hw::Material base(hw::shaders::kColorDetailMapGold);
    // A copy is a separate object with its own values. The cases built on it show that batching
    // compares what the materials hold, not their addresses.
    hw::Material recoloured = base;
    recoloured.set_color("_Col1", {0.2f, 0.4f, 0.6f, 1});  // per instance
    hw::Material flashed = base;
    flashed.set_float("_HitRed", 1.0f);  // per instance
    hw::Material graded = base;
    graded.set_color("_Gradient0", {1, 0, 1, 1});  // per batch
    hw::Material plain(hw::shaders::kColorDetailMap);
    hw::Material textured(hw::shaders::kUnlitTransparent);
    hw::Material face = textured;
    face.set_texture("_MainTex", scene.face);
    struct Case {
        std::string name;
        hw::DrawItem a, b;
        size_t batches;
    };
    // A scale with an odd number of negative factors turns the triangles' winding round, and one
    // draw call can have only one winding. That is why a mirrored box cannot join a plain one,
    // while {-1, 1, 1} and {1, -1, 1} may share a batch although they mirror along different axes.
    const std::vector<Case> cases = {
        {"one material twice",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &base, at({1, 0, 0}), 0},
         1},
        {"equal copies",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &recoloured, at({1, 0, 0}), 0},
         1},
        {"a flash is per instance",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &flashed, at({1, 0, 0}), 0},
         1},
        {"a finish gradient is per batch",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &graded, at({1, 0, 0}), 0},
         2},
        {"another shader",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &plain, at({1, 0, 0}), 0},
         2},
        {"another texture",
         {scene.box.get(), 0, &textured, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &face, at({1, 0, 0}), 0},
         2},
        {"another mesh",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.tile.get(), 0, &base, at({1, 0, 0}), 0},
         2},
        {"one mirrored",
         {scene.box.get(), 0, &base, at({0, 0, 0}), 0},
         {scene.box.get(), 0, &base, at({1, 0, 0}, {-1, 1, 1}), 0},
         2},
        {"both mirrored",
         {scene.box.get(), 0, &base, at({0, 0, 0}, {-1, 1, 1}), 0},
         {scene.box.get(), 0, &base, at({1, 0, 0}, {1, -1, 1}), 0},
         1},
    };
    for (const Case& c : cases) {
        const std::vector<hw::DrawItem> draws{c.a, c.b};
        hw::DrawPlan plan;
        ASSERT_TRUE(plan.build(front_camera(), {draws, {}, {}, {}}, kTarget));
        // Both boxes must survive culling first, or a single batch could simply mean that one of
        // them was dropped.
        ASSERT_EQ(plan.draws().size(), 2u) << c.name;
        EXPECT_EQ(plan.batches().size(), c.batches) << c.name;
        size_t total = 0;
        for (const hw::DrawBatch& b : plan.batches()) total += b.count;
        // The counts add up to the number of draws, so no draw is lost or put in two batches.
        EXPECT_EQ(total, 2u) << c.name;
    }
}

TEST(DrawPlan, LinesAndParticlesOfTheCamerasLayers) {
    TestScene scene;
    scene.add_line_and_particles();
    // Borrows a material the scene already holds, so the entries on layer 3 are complete and can
    // be refused only for their layer.
    hw::Material& lm = *scene.materials.back();
    scene.lines.push_back({scene.line_points, 0.1f, glm::vec4(1), &lm, 3});
    scene.lines.push_back({scene.line_points, 0.1f, glm::vec4(1), nullptr, 0});
    scene.particle_items.push_back({scene.particles.get(), &lm, 3});
    scene.particle_items.push_back({nullptr, &lm, 0});
    hw::Camera cam = front_camera();
    cam.culling_mask = ~(1u << 3);
    hw::DrawPlan plan;
    ASSERT_TRUE(plan.build(cam, scene.list(), kTarget));
    ASSERT_EQ(plan.lines().size(), 1u);
    // The address is taken after all the additions, and build ran after them too. An earlier
    // address could have gone stale when the vector grew.
    EXPECT_EQ(plan.lines()[0], &scene.lines[0]);
    ASSERT_EQ(plan.particles().size(), 1u);
    EXPECT_EQ(plan.particles()[0], &scene.particle_items[0]);
}

TEST(DrawPlan, ANewBuildForgetsTheLastFrame) {
    TestScene scene;
    hw::Material m(hw::shaders::kColorDetailMap);
    scene.draws.push_back({scene.box.get(), 0, &m, glm::mat4(1.0f), 0});
    hw::DrawPlan plan;
    ASSERT_TRUE(plan.build(front_camera(), scene.list(), kTarget));
    EXPECT_EQ(plan.batches().size(), 1u);
    hw::Camera away = front_camera();
    // Turns the camera to look along -z from z = -5, which puts the box at the origin behind it.
    away.look_at({0, 0, -100});
    // The same plan is built again on purpose: what the first build left in the draws and batches
    // must be gone, though the list has not changed.
    ASSERT_TRUE(plan.build(away, scene.list(), kTarget));
    EXPECT_TRUE(plan.draws().empty());
    EXPECT_TRUE(plan.batches().empty());
}

TEST(DrawPlan, AClipDrawsOnlyItsPixelsInTheOrderOfTheWholeView) {
    // Boxes across the view at x = -2, 0, 2 (screen columns about 80, 160, 240 of 320).
    TestScene scene;
    hw::Material& m = scene.material(hw::shaders::kColorDetailMap);
    hw::Material& glass = scene.material(hw::shaders::kUnlitTransparent);
    scene.draws = {
        {scene.box.get(), 0, &m, at({2, 0, 1}), 0},
        {scene.box.get(), 0, &m, at({0, 0, 0}), 0},
        {scene.box.get(), 0, &m, at({-2, 0, 2}), 0},
        {scene.box.get(), 0, &glass, at({0, 0, -1}), 0},
    };
    const auto& d = scene.draws;
    struct Case {
        std::string name;
        std::optional<glm::ivec4> clip;  // from the top left
        bool planned;
        glm::ivec4 scissor;  // from the bottom left
        std::vector<const hw::DrawItem*> order;
    };
    // A clip is cut to the target and then turned over: 300, 170 with sides of 50 keeps 20 by 10
    // pixels and reaches the bottom row, hence {300, 0, 20, 10}. The opaque boxes lie at depths 5,
    // 6 and 7, and a clip drops some of them without reordering the rest. The glass stays last
    // although, at depth 4, it is the nearest.
    const std::vector<Case> cases = {
        {"no clip", std::nullopt, true, {0, 0, 320, 180}, {&d[1], &d[0], &d[2], &d[3]}},
        {"the middle", glm::ivec4(150, 80, 20, 20), true, {150, 80, 20, 20}, {&d[1], &d[3]}},
        {"the left and middle",
         glm::ivec4(60, 80, 110, 20),
         true,
         {60, 80, 110, 20},
         {&d[1], &d[2], &d[3]}},
        {"a corner no box reaches", glm::ivec4(0, 0, 10, 10), true, {0, 170, 10, 10}, {}},
        {"partly off the target", glm::ivec4(300, 170, 50, 50), true, {300, 0, 20, 10}, {}},
        {"wholly off the target", glm::ivec4(400, 0, 50, 50), false, {0, 0, 0, 0}, {}},
    };
    // A strip along the top, rows 0..20. It hides no box, since none lies wholly within it, but it
    // gives the whole view and the corner clip something to fill.
    const std::vector<glm::ivec4> covered{{0, 0, 320, 20}};
    const hw::RenderList list{scene.draws, {}, {}, covered};
    // The boxes of one frame's redraw share a plan of the whole view, narrowed clip after clip.
    hw::DrawPlan shared;
    ASSERT_TRUE(shared.build(front_camera(), list, kTarget));
    for (const Case& c : cases) {
        hw::DrawPlan own;
        EXPECT_EQ(own.build(front_camera(), list, kTarget, c.clip), c.planned) << c.name;
        if (c.clip) {
            // Each clip starts again from the whole view and not from the clip before. The middle
            // clip leaves two draws, and the wider one after it must bring the third back.
            EXPECT_EQ(shared.clip_to(*c.clip), c.planned) << c.name;
            // Fills and batches are compared even when the clip lies off the target, so a refused
            // clip_to must leave the same state as a refused build.
            EXPECT_TRUE(std::ranges::equal(shared.depth_fills(), own.depth_fills())) << c.name;
            EXPECT_EQ(shared.batches().size(), own.batches().size()) << c.name;
        }
        // The scissor and order of a refused plan are not looked at; the zeros in the table only
        // fill the field.
        if (!c.planned) continue;
        for (const hw::DrawPlan* plan : {&own, &shared}) {
            // Without a clip there is nothing to narrow, and the shared plan would show whatever
            // clip it was last given.
            if (plan == &shared && !c.clip) continue;
            EXPECT_EQ(plan->scissor(), c.scissor) << c.name;
            EXPECT_EQ(planned_items(*plan), c.order) << c.name;
            // The depth fill of the covered strip stays inside the scissor.
            for (const glm::ivec4& f : plan->depth_fills()) {
                EXPECT_GE(f.x, c.scissor.x) << c.name;
                EXPECT_GE(f.y, c.scissor.y) << c.name;
                EXPECT_LE(f.x + f.z, c.scissor.x + c.scissor.z) << c.name;
                EXPECT_LE(f.y + f.w, c.scissor.y + c.scissor.w) << c.name;
            }
        }
    }
}
