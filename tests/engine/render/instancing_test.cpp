#include "engine/render/render_target.h"
#include "support/gl_fixture.h"
#include "test_scene.h"

using InstancingTest = GlTest;

TEST_F(InstancingTest, FullStoreStaysWithinHundredDrawCalls) {
    TestScene scene = TestScene::store();
    hw::RenderTarget target(320, 180);
    renderer->begin_frame();
    renderer->render(scene.camera, scene.list(), &target);
    const hw::RenderStats s = renderer->stats();
    EXPECT_LE(s.draw_calls, 100);
    // Every draw is drawn (tiles, boxes, figure parts); the line and the particles add one each.
    EXPECT_GT(scene.draws.size(), 1500u);
    EXPECT_EQ(s.instances, static_cast<int>(scene.draws.size()) + 2);
    renderer->begin_frame();
    EXPECT_EQ(renderer->stats().draw_calls, 0);
}

TEST_F(InstancingTest, PerObjectColoursSurviveBatching) {
    // One mesh, one shader, a different "_Col1" per tile, and one tile on a finish: the colours
    // must come out per tile although all tiles draw in one call.
    TestScene scene;
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; i++) {
        hw::Material& m = scene.material(hw::shaders::kColorDetailMap);
        m.set_color("_Col1", colours[i]);
        if (i == 2) m.set_float("_HitRed", 1.0f);
        scene.draws.push_back(
            {scene.tile.get(), 0, &m, glm::translate(glm::mat4(1.0f), glm::vec3(i, 0, 0)), 0});
    }
    hw::Camera cam;
    cam.projection = hw::Projection::Orthographic;
    cam.ortho_half_height = 0.5f;
    cam.position = {1, 5, 0};
    cam.look_at({1, 0, 0}, {0, 0, 1});
    cam.clear_color = {0, 0, 0, 1};
    hw::RenderTarget target(96, 32);
    renderer->render(cam, scene.draws, &target);
    EXPECT_EQ(renderer->stats().draw_calls, 1);
    const hw::Bitmap img = renderer->read_back(&target);
    const glm::u8vec4 left = img.pixel(16, 16), mid = img.pixel(48, 16), right = img.pixel(80, 16);
    EXPECT_GT(left.x, 150);
    EXPECT_LT(left.y, 30);
    EXPECT_GT(mid.y, 150);
    EXPECT_LT(mid.x, 30);
    // Blue tile flashed red by "_HitRed".
    EXPECT_GT(right.x, 150);
    EXPECT_LT(right.z, 120);
}

TEST_F(InstancingTest, DifferentBatchPropertiesSplitCalls) {
    // Textures and finish gradients are per batch: materials differing there cannot share.
    TestScene scene;
    hw::Material& a = scene.material(hw::shaders::kColorDetailMapGold);
    hw::Material& b = scene.material(hw::shaders::kColorDetailMapGold);
    hw::Material c = a;
    b.set_color("_Gradient0", {1, 0, 1, 1});
    c.set_color("_Col1", {0.5f, 0.5f, 0.5f, 1});  // per instance: still batches with a
    for (const hw::Material* m : {&a, &b, &c})
        scene.draws.push_back({scene.box.get(), 0, m, glm::mat4(1.0f), 0});
    hw::Camera cam;
    cam.position = {0, 0, -5};
    renderer->render(cam, scene.draws);
    EXPECT_EQ(renderer->stats().draw_calls, 2);
    EXPECT_EQ(renderer->stats().instances, 3);
}

TEST_F(InstancingTest, DrawsOutsideTheViewAreCulled) {
    TestScene scene;
    hw::Material m(hw::shaders::kColorDetailMap);
    for (float x : {0.0f, 0.0f, 50.0f, -50.0f})
        scene.draws.push_back(
            {scene.box.get(), 0, &m, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0)), 0});
    // Behind the camera, and a huge scaled box whose centre is outside but whose body is seen.
    scene.draws.push_back(
        {scene.box.get(), 0, &m, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -20)), 0});
    scene.draws.push_back(
        {scene.box.get(), 0, &m,
         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(30, 0, 5)), glm::vec3(50)), 0});
    hw::Camera cam;
    cam.position = {0, 0, -5};
    renderer->render(cam, scene.draws);
    EXPECT_EQ(renderer->stats().instances, 3);
}
