/*
 * Builds small trees of UI rectangles under a canvas and compares where they land with expected
 * pixel rectangles. Anchored positions count canvas units with y upwards, while screen_rect
 * answers in pixels with y down from the top left, so the expectations combine a scale with a
 * flip. Each test creates its own UiScene, sets anchors, pivot, offset and size, and reads the
 * result straight back without stepping a frame, so layout has to follow from the current field
 * values.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

// The tolerance of a thousandth of a pixel absorbs float rounding and the shortened decimals of
// the table below.
void expect_rect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

// One screen size with the pixel rectangle expected of each element under test. The nested
// element's parent is not checked itself; an error in it would show up in the child.
struct LayoutCase {
    glm::vec2 screen;
    Rect centred, bottom_left, top_right, stretched, nested;
};

// Reference 1920 x 1080 scaled by screen height; rectangles in pixels from the top left.
const LayoutCase kCases[] = {
    {{1280, 720},
     {573.3333f, 326.6667f, 133.3333f, 66.6667f},
     {6.6667f, 673.3333f, 66.6667f, 33.3333f},
     {1206.6667f, 6.6667f, 66.6667f, 33.3333f},
     {13.3333f, 13.3333f, 1253.3333f, 693.3333f},
     {606.6667f, 420.0f, 66.6667f, 66.6667f}},
    {{2160, 1000},
     {987.4074f, 453.7037f, 185.1852f, 92.5926f},
     {9.2593f, 935.1852f, 92.5926f, 46.2963f},
     {2058.1481f, 9.2593f, 92.5926f, 46.2963f},
     {18.5185f, 18.5185f, 2122.963f, 962.963f},
     {1033.7037f, 583.3333f, 92.5926f, 92.5926f}},
};

TEST(RectLayout, AnchorsPivotsAndNestingAtTwoScreenSizes) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UiScene ui(c.screen);
        GameObject* canvas = create_canvas(ui.scene(), "Canvas");

        RectTransform* centred = add_ui_child(*canvas, "centred", {0.5f, 0.5f}, {0, 0}, {200, 100});
        // The expected values put the pivot on the anchor passed in. At 1280 x 720 the scale is
        // 2/3, so the left edge is 10 * 2/3 = 6.6667 and the top is 720 - (20 + 50) * 2/3 =
        // 673.3333.
        RectTransform* bl = add_ui_child(*canvas, "bl", {0, 0}, {10, 20}, {100, 50});
        RectTransform* tr = add_ui_child(*canvas, "tr", {1, 1}, {-10, -10}, {100, 50});
        RectTransform* stretched = add_ui_child(*canvas, "stretched");
        stretched->stretch_to_parent();
        // With stretched anchors size_delta is added to the parent's size: 1920 - 40 = 1880 units,
        // or 1253.3333 pixels at 720p, leaving 20 units free on each side.
        stretched->size_delta = {-40, -40};
        RectTransform* parent = add_ui_child(*canvas, "parent", {0.5f, 0.5f}, {0, 0}, {400, 400});
        RectTransform* child = add_ui_child(parent->game_object(), "child");
        // The child stands on its parent's bottom edge. That edge is 540 - 200 = 340 units up, so
        // the child spans 350 to 450 and its top is (1080 - 450) * 2/3 = 420 pixels down.
        child->anchor_min = child->anchor_max = {0.5f, 0.0f};
        child->pivot = {0.5f, 0.0f};
        child->anchored_position = {0, 10};
        child->size_delta = {100, 100};

        Rect e = c.centred;
        expect_rect(centred->screen_rect(), e.x, e.y, e.w, e.h);
        e = c.bottom_left;
        expect_rect(bl->screen_rect(), e.x, e.y, e.w, e.h);
        e = c.top_right;
        expect_rect(tr->screen_rect(), e.x, e.y, e.w, e.h);
        e = c.stretched;
        expect_rect(stretched->screen_rect(), e.x, e.y, e.w, e.h);
        e = c.nested;
        expect_rect(child->screen_rect(), e.x, e.y, e.w, e.h);
    }
}

TEST(RectLayout, ScaleOverrideAndLocalScale) {
    UiScene ui({2160, 1000});
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Canvas* c = canvas->get_component<Canvas>();
    // The override replaces the scale taken from the screen height, and the canvas size in units
    // follows from it: 2160 / 1.2 = 1800 and 1000 / 1.2 = 833.3333.
    c->scale_factor_override = 1.2f;
    EXPECT_NEAR(c->size().x, 1800.0f, 1e-3f);
    EXPECT_NEAR(c->size().y, 833.3333f, 1e-3f);

    // A parent scaled by 2 about its pivot doubles its child's size and offset.
    RectTransform* parent = add_ui_child(*canvas, "parent", {0.5f, 0.5f}, {0, 0}, {100, 100});
    parent->game_object().set_local_scale({2, 2, 1});
    RectTransform* child =
        add_ui_child(parent->game_object(), "child", {0.5f, 0.5f}, {25, 0}, {10, 10});
    // Centre at 1080 + 25 * 2 * 1.2, size 10 * 2 * 1.2.
    expect_rect(child->screen_rect(), 1140.0f - 12.0f, 500.0f - 12.0f, 24.0f, 24.0f);
}

TEST(RectLayout, ScreenToLocalSetSizeAndLocalPosition) {
    UiScene ui({1280, 720});
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    RectTransform* base = add_ui_child(*canvas, "base", {0, 0}, {300, 300}, {200, 200});
    // Moving the pivot from the corner to the middle shifts the rectangle, since anchored_position
    // places the pivot: the centre goes from (400, 400) to (300, 300) units.
    base->pivot = {0.5f, 0.5f};
    // Its centre is 300 canvas units in from the bottom left: (200, 720 - 200) in pixels.
    auto local = base->screen_to_local({200.0f + 20.0f, 520.0f - 10.0f});
    ASSERT_TRUE(local);
    // 20 pixels right and 10 pixels up, divided by the scale of 2/3, give 30 and 15 units; y
    // changes sign because local y points up.
    EXPECT_NEAR(local->x, 30.0f, 1e-3f);
    EXPECT_NEAR(local->y, 15.0f, 1e-3f);

    base->game_object().set_local_scale({0, 1, 1});
    // A zero scale flattens the rectangle, so no single local point matches a pixel and the result
    // is empty.
    EXPECT_FALSE(base->screen_to_local({0, 0}));
    base->game_object().set_local_scale({1, 1, 1});

    RectTransform* wide = add_ui_child(*canvas, "wide");
    wide->anchor_min = {0.25f, 0.5f};
    wide->anchor_max = {0.75f, 0.5f};
    // set_size has to subtract the anchor span, because size_delta holds only the excess over it.
    wide->set_size({1000, 50});
    EXPECT_NEAR(wide->size_delta.x, 40.0f, 1e-3f);  // the anchors span 960 units
    EXPECT_NEAR(wide->size().x, 1000.0f, 1e-3f);

    wide->set_local_position({-120, 40});
    EXPECT_NEAR(wide->local_position().x, -120.0f, 1e-3f);
    EXPECT_NEAR(wide->local_position().y, 40.0f, 1e-3f);
}

TEST(RectLayout, AnimatedPropertiesShowInTheNextLayout) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    RectTransform* rt = UiScene::box(*canvas, "panel", 100, 100, 50, 50);
    *rt->anim_property("anchored_position.x") = 300.0f;
    *rt->anim_property("size.y") = 80.0f;
    // An unknown name yields null, so callers must check the pointer before writing through it.
    EXPECT_EQ(rt->anim_property("no.such"), nullptr);
    // Only the two written values change: x goes from 100 to 300 and the height from 50 to 80,
    // while the top edge stays at 100.
    expect_rect(rt->screen_rect(), 300, 100, 50, 80);
}

}  // namespace
