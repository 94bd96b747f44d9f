#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/headless/harness.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/game_scenes.h"
#include "support/gl_fixture.h"
#include "support/golden_image.h"

using EngineDemoTest = GlTest;

// The showcase scene drawn by the real renderer into a target, compared with its stored picture;
// it stays within the draw-call budget and its button plays a sound.
TEST_F(EngineDemoTest, RendersLikeItsGoldenImageAndItsButtonPlaysASound) {
    hw::Harness h;
    RegisterGameScenes();
    ASSERT_TRUE(h.load("engine-demo"));
    hw::Ui::set_screen_size({640, 360});
    h.frames(30);
    hw::RenderTarget target(640, 360);
    hw::SceneRenderer scene_renderer(*renderer);
    scene_renderer.render(h.scene(), {640, 360}, &target);
    EXPECT_LE(scene_renderer.last_stats().draw_calls, 100);
    hw::test::expect_matches_golden(renderer->read_back(&target), "engine_demo");

    EXPECT_EQ(h.text_of("label"), "PLAY SOUND");
    ASSERT_TRUE(h.press_button("play_sound"));
    EXPECT_FALSE(h.logs().contains(hw::log::Level::Warning, "sfx_coins"));
}
