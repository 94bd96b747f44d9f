#include <gtest/gtest.h>

#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

// The engine's own input reaches the interface: a scripted mouse click presses a button, arrows
// and Enter press another, and real fonts measure text.
TEST(LiveInput, MouseKeysAndGamepadReachTheInterface) {
    UiScene ui({1280, 720});
    ui.harness.live_input();
    Input::instance().set_screen_size({1280, 720});
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    int left = 0, right = 0;
    auto make = [&](const char* name, float x, int& count) {
        RectTransform* r = add_ui_child(*canvas, name, {0.5f, 0.5f}, {x, 0}, {200, 100});
        r->game_object().add_component<Image>();
        r->game_object().add_component<Button>()->on_click.push_back([&count] { count++; });
    };
    make("left", -300, left);
    make("right", 300, right);
    // A mouse that never came over the window hovers nothing, not even what covers the corner.
    UiScene::image_box(*canvas, "corner", 0, 0, 100, 100);
    ui.harness.frames(1);
    EXPECT_FALSE(Ui::events().is_pointer_over_ui(-1));
    ScriptedInput in;
    in.move_mouse({1, 1});
    ui.harness.frames(1);
    EXPECT_TRUE(Ui::events().is_pointer_over_ui(-1));
    // The left button's centre: 640 - 300 * 720 / 1080.
    in.click({440, 360});
    ui.harness.frames(2);
    EXPECT_EQ(left, 1);
    in.tap("RightArrow");
    ui.harness.frames(1);
    in.tap("RightArrow");
    ui.harness.frames(1);
    in.tap("Return");
    ui.harness.frames(1);
    EXPECT_EQ(right, 1);
    in.connect_gamepad();
    in.set_left_stick({-1, 0});
    ui.harness.frames(1);
    in.press_button(GamepadButton::A);
    ui.harness.frames(1);
    EXPECT_EQ(left, 2);
    // Page Down and the right stick page whatever scrolls on top; a held stick pages once.
    std::vector<float> pages;
    RectTransform* list = add_ui_child(*canvas, "list", {0.5f, 0.5f}, {0, -250}, {400, 150});
    list->game_object().add_component<Image>();
    list->game_object().add_component<PointerListener>()->on_scroll = [&](const PointerEvent& e) {
        if (e.by_page) pages.push_back(e.scroll.y);
    };
    in.tap("PageDown");
    ui.harness.frames(1);
    in.set_right_stick({0, 1});
    ui.harness.frames(3);
    in.set_right_stick({0, 0});
    ui.harness.frames(1);
    in.set_right_stick({0, -1});
    ui.harness.frames(1);
    EXPECT_EQ(pages, (std::vector<float>{-1, 1, -1}));

    RectTransform* box = add_ui_child(*canvas, "label", {0.5f, 0.5f}, {0, 200}, {800, 100});
    Text* t = box->game_object().add_component<Text>();
    t->font_size = 40;
    t->text = "iii";
    float narrow = t->rendered_width();
    t->text = "WWW";
    EXPECT_GT(t->rendered_width(), narrow * 1.5f);
    t->text = "<link=\"shop\">go</link>";
    EXPECT_EQ(t->link_id(0), "shop");
}
