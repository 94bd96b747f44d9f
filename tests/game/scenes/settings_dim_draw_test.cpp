// The settings window drawn over each screen that opens it: everything around the window, the
// screen's own pictures, buttons and settings cog included, is dimmed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/settings_control.h"
#include "support/front_end_run.h"
#include "support/gl_fixture.h"

using SettingsDimDraw = GlTest;

// Each screen is rendered twice at the same instant, with and without the settings canvas, and the
// two bitmaps are compared pixel by pixel outside the window.
TEST_F(SettingsDimDraw, DimsEverythingAroundTheWindow) {
    // 16:9 and the phone shape, small.
    for (const glm::ivec2 size : {glm::ivec2(640, 360), glm::ivec2(1080, 500)})
        for (const char* screen : {"1-Menu", "2-Characterselect", "3-Instructions", "5-Shop"}) {
            SCOPED_TRACE(std::string(screen) + " at " + std::to_string(size.x));
            FrontEndRun run(size);
            hw::Harness& harness = run.harness;
            hw::RenderTarget target(size.x, size.y);
            hw::SceneRenderer scene_renderer(*renderer);
            ASSERT_TRUE(harness.load(screen));
            harness.seconds(1.0);
            ASSERT_TRUE(SettingsControl::Instance);
            SettingsControl::Instance->OpenSettings();
            harness.frames(1);
            scene_renderer.render(harness.scene(), size, &target);
            // Copied out now because the second render draws into the same target.
            const hw::Bitmap dimmed = renderer->read_back(&target);
            const hw::Rect window =
                SettingsControl::Instance->settings_window->get_component<hw::RectTransform>()
                    ->screen_rect();
            // The same moment without the settings canvas.
            hw::GameObject* canvas = harness.scene().find_anywhere("SettingsCanvas");
            ASSERT_TRUE(canvas);
            canvas->set_active(false);
            // No frame is stepped between the two renders, so animations stand still and the
            // canvas is the only thing changed.
            scene_renderer.render(harness.scene(), size, &target);
            const hw::Bitmap open = renderer->read_back(&target);
            canvas->set_active(true);
            // The dim leaves 45 % of each colour.
            int brighter = 0, outside = 0;
            for (int y = 0; y < size.y; y++)
                for (int x = 0; x < size.x; x++) {
                    // The window is skipped with a 2 pixel margin: at x = 100 and w = 200, columns
                    // 98 to 301 are left out.
                    if (x >= window.x - 2 && x < window.x + window.w + 2 && y >= window.y - 2 &&
                        y < window.y + window.h + 2)
                        continue;
                    outside++;
                    // The extra 3 levels absorb rounding and keep black pixels passing: an open
                    // value of 200 allows up to 93, and 0 allows up to 3. One channel over the
                    // limit counts the pixel, once.
                    for (int c = 0; c < 3; c++)
                        if (dimmed.pixel(x, y)[c] > open.pixel(x, y)[c] * 0.45f + 3.0f) {
                            brighter++;
                            break;
                        }
                }
            // Without enough pixels outside the window, the zero below would prove nothing;
            // 640x360 needs more than 46080.
            EXPECT_GT(outside, size.x * size.y / 5);
            EXPECT_EQ(brighter, 0) << "of " << outside << " pixels";
        }
    ResetLevelStatics();
    LaunchOptions::Reset();
}
