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
