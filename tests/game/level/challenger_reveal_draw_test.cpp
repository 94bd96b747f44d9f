// The new challenger's card as the player sees it: drawn by the real renderer, the teaser's
// silhouette has no colour and the revealed character shows its outfit on the card.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/target_reader.h"
#include "engine/ui/ui_system.h"
#include "support/gl_fixture.h"
#include "support/level_scene.h"

namespace {

using ChallengerRevealDraw = GlTest;

// Pixels of the outfit (skin, camouflage): warmer or greener than the card's purple and brighter
// than the silhouette.
int OutfitPixels(const hw::Bitmap& shot, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const glm::ivec4 c = shot.pixel(x, y);
            if (std::max(c.r, c.g) > c.b + 20 && c.r + c.g + c.b > 180) count++;
        }
    return count;
}

TEST_F(ChallengerRevealDraw, TheRevealedCharacterIsDrawnOnItsCard) {
    const glm::ivec2 size{1280, 720};
    level_test::LevelScene s(2);  // on a computer, level 2 introduces the first new challenger
    hw::Ui::set_screen_size(size);
    hw::RenderTarget target(size.x, size.y);
    hw::SceneRenderer scene_renderer(*renderer);
    // The portrait's cameras are drawn with every frame, as in the game's window.
    hw::set_target_reader([&](const hw::RenderTarget& t) { return renderer->read_back(&t); });
    hw::engine().on_render.push_back(
        [&] { scene_renderer.render(hw::engine().scene(), size, &target); });
    ASSERT_TRUE(s.UntilIntro());
    GUIController& g = s.gui();
    ASSERT_TRUE(s.harness->run_until([&] { return g.can_click_begin_button; }, 2.0));
    s.harness->frames(2);
    // Teaser: the card in the middle, a dark silhouette on it.
    EXPECT_LT(OutfitPixels(renderer->read_back(&target), 480, 170, 800, 560), 50);
    s.gc().PressBeginGameplay();
    s.harness->seconds(1.0);
    // Revealed: the card beside the story, the character in its outfit.
    EXPECT_GT(OutfitPixels(renderer->read_back(&target), 245, 175, 565, 555), 4000);
    hw::engine().on_render.clear();
    hw::set_target_reader(nullptr);
}

}  // namespace
