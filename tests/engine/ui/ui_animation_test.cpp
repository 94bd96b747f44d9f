/*
 * Plays one clip from an Animation on the canvas and checks the draw list built halfway through
 * and after the end. The tracks address the child by its name, "panel", so a single component
 * drives its transform, image and group together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

// A canvas clip slides a panel in while fading its group and growing it: the draw list of each
// frame shows the clip's values.
TEST(UiAnimation, ClipsDriveRectGroupAndScaleProperties) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* panel = UiScene::image_box(*canvas, "panel", 0, 0, 100, 100);
    auto* group = panel->game_object().add_component<CanvasGroup>();

    AnimationClip clip;
    clip.name = "slide-in";
    clip.length = 1.0f;
    clip.track("panel", "anchored_position.x").add_key(0.0f, 0.0f);
    clip.track("panel", "anchored_position.x").add_key(1.0f, 200.0f);
    clip.track("panel", "alpha").add_key(0.0f, 0.0f);
    clip.track("panel", "alpha").add_key(1.0f, 1.0f);
    // A single key holds its value for the whole clip, so green stays 0.5 and the horizontal scale
    // stays 2.
    clip.track("panel", "color.g").add_key(0.0f, 0.5f);
    clip.track("panel", "scale.x").add_key(0.0f, 2.0f);
    auto* anim = canvas->add_component<Animation>();
    anim->play_automatically = false;
    anim->add_clip(std::make_shared<const AnimationClip>(clip));
    ASSERT_TRUE(anim->play("slide-in"));

    ui.harness.seconds(0.5);
    UiDrawList mid = build_ui_draw_list(ui.scene());
    ASSERT_EQ(mid.commands.size(), 1u);
    const auto& q = std::get<UiQuad>(mid.commands[0]);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(q.color.a, group->alpha, 1e-6f);
    EXPECT_FLOAT_EQ(q.color.g, 0.5f);
    // Halfway, x is about 100; a slack of 4 is 2% of the 200 travelled, matching the 0.02 allowed
    // for alpha.
    EXPECT_NEAR(q.rect.x, 100.0f, 4.0f);
    EXPECT_FLOAT_EQ(q.rect.w, 200.0f);  // scaled about the top-left pivot

    // This makes 1.5 s in total, past the clip's 1 s length, so the last keys must still hold.
    ui.harness.seconds(1.0);
    UiDrawList after = build_ui_draw_list(ui.scene());
    const auto& end = std::get<UiQuad>(after.commands.at(0));
    EXPECT_EQ(end.rect, (Rect{200, 0, 200, 100}));
    EXPECT_FLOAT_EQ(end.color.a, 1.0f);
}

}  // namespace
