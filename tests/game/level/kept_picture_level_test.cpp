// The kept world and picture in a real level: frame after frame from the first intro screen
// (the age question over the challenger's card, its focus ring pulsing, cashiers breathing)
// through the reveal and the store's splash into play (the camera following the player, the
// shoppers walking), the window resized and the view drawn smaller, the picture drawn again only
// where it changed is the one drawn afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/target_reader.h"
#include "engine/ui/ui_system.h"
#include "support/gl_fixture.h"
#include "support/level_scene.h"

namespace {

using KeptPictureLevel = GlTest;

// Pixels where the two pictures differ by more than rounding.
int Differing(const hw::Bitmap& a, const hw::Bitmap& b) {
    int count = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; c++)
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 2) {
                count++;
                break;
            }
    return count;
}

TEST_F(KeptPictureLevel, MatchesAFreshDrawingFromTheIntroIntoPlay) {
    glm::ivec2 size{320, 180};
    bool half = false;
    level_test::LevelScene s(2, /*autopilot=*/true);  // level 2 opens with a new challenger
    hw::Ui::set_screen_size(size);
    hw::RenderTarget kept_target(size.x, size.y), fresh_target(size.x, size.y);
    hw::SceneRenderer kept(*renderer);
    hw::set_target_reader([&](const hw::RenderTarget& t) { return renderer->read_back(&t); });
    int frames = 0, compared = 0, kept_frames = 0, worst = 0;
    std::string worst_at;
    hw::engine().on_render.push_back([&] {
        kept_target.resize(size.x, size.y);
        fresh_target.resize(size.x, size.y);
        kept.render(hw::engine().scene(), size, &kept_target);
        const int instances = kept.last_stats().instances;
        if (frames++ % 3 != 0) return;
        hw::SceneRenderer fresh(*renderer);
        if (half)
            for (int i = 0; i < hw::DynamicResolution::kWindow; i++)
                fresh.resolution().add_frame(100.0);
        fresh.render(hw::engine().scene(), size, &fresh_target);
        if (instances < fresh.last_stats().instances) kept_frames++;
        compared++;
        const int differ =
            Differing(renderer->read_back(&kept_target), renderer->read_back(&fresh_target));
        if (differ > worst) {
            worst = differ;
            worst_at = "frame " + std::to_string(frames) + " at " +
                       std::to_string(hw::engine().time()) + " s";
        }
    });
    ASSERT_TRUE(s.UntilIntro());
    ASSERT_TRUE(s.UntilRunning(20.0));
    s.harness->seconds(2.0);
    size = {240, 200};
    hw::Ui::set_screen_size(size);
    s.harness->seconds(1.0);
    half = true;
    for (int i = 0; i < hw::DynamicResolution::kWindow; i++) kept.resolution().add_frame(100.0);
    s.harness->seconds(1.0);
    hw::engine().on_render.clear();
    hw::set_target_reader(nullptr);
    EXPECT_GT(compared, 100);
    // The intro's still screens were put together from what was kept.
    EXPECT_GT(kept_frames, 10);
    EXPECT_EQ(worst, 0) << worst_at;
}

}  // namespace
