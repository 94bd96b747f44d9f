#include "engine/render/render_target.h"
#include "support/gl_fixture.h"
#include "support/golden_image.h"
#include "test_scene.h"

using GoldenImageTest = GlTest;
using hw::test::expect_matches_golden;

TEST_F(GoldenImageTest, StoreCorner) {
    TestScene scene = TestScene::golden();
    hw::RenderTarget target(320, 240);
    renderer->render(scene.camera, scene.list(), &target);
    expect_matches_golden(renderer->read_back(&target), "store_corner");
}

// The early draws that spare play its first-time stalls (copies to the screen among them) leave
// no pixel anywhere, and what is drawn after them is what a renderer that never made them draws.
TEST_F(GoldenImageTest, PreparingAheadChangesNoPicture) {
    TestScene scene = TestScene::golden();
    hw::RenderTarget target(320, 240);
    renderer->render(scene.camera, scene.list(), &target);
    const hw::Bitmap before = renderer->read_back(&target);
    const hw::Bitmap screen = renderer->read_back();
    while (renderer->prepare_ahead()) {
    }
    EXPECT_EQ(renderer->read_back().rgba, screen.rgba);
    EXPECT_EQ(renderer->read_back(&target).rgba, before.rgba);
    renderer->render(scene.camera, scene.list(), &target);
    const hw::Quad quad = hw::Quad::rect({10, 10}, {60, 40}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
    renderer->draw_quads(nullptr, std::span(&quad, 1), {}, &target);
    hw::Renderer fresh;
    hw::RenderTarget fresh_target(320, 240);
    fresh.render(scene.camera, scene.list(), &fresh_target);
    fresh.draw_quads(nullptr, std::span(&quad, 1), {}, &fresh_target);
    EXPECT_EQ(renderer->read_back(&target).rgba, fresh.read_back(&fresh_target).rgba);
}
