#include "game/level/touch_controls_view.h"

#include <gtest/gtest.h>

#include "../../engine/ui/ui_test_support.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"

using namespace hw;
using namespace hw::test;

// The stick and the buttons on real widgets: a finger on the stick steers and the knob follows;
// a tap on a button is one press and its look reaches the widgets.
TEST(TouchControlsView, StickSteersAndButtonsTakeTaps) {
    UiScene ui({1920, 1080});
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    RectTransform* base = add_ui_child(*canvas, "joystick", {0, 0}, {300, 300}, {300, 300});
    base->game_object().add_component<Image>();
    RectTransform* knob =
        add_ui_child(base->game_object(), "knob", {0.5f, 0.5f}, {0, 0}, {150, 150});
    knob->game_object().add_component<Image>()->raycast_target = false;
    auto* stick = base->game_object().add_component<VirtualJoystick>();
    base->game_object().add_component<VirtualJoystickView>();

    RectTransform* btn = add_ui_child(*canvas, "button_punch", {1, 0}, {-200, 200}, {150, 150});
    add_ui_child(btn->game_object(), "bg")->game_object().add_component<Image>();
    add_ui_child(btn->game_object(), "icon")->game_object().add_component<Image>()->raycast_target =
        false;
    add_ui_child(btn->game_object(), "keybinding")->game_object().add_component<Text>();
    auto* button = btn->game_object().add_component<VirtualButton>();
    button->spr_gui_button_pressed = "button_pressed";
    btn->game_object().add_component<VirtualButtonView>();
    ui.step();

    // The base's corner is at (300, 300) from the bottom left, so its centre is at (450, 630) in
    // screen pixels; its range is 75 units.
    glm::vec2 centre{450, 630};
    ui.down(centre);
    ui.drag(centre + glm::vec2(40, 0));
    ui.drag(centre + glm::vec2(200, -200));
    EXPECT_TRUE(stick->PointerActive());
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f) << "up on screen is forward";
    EXPECT_NEAR(knob->anchored_position.x, 53.03f, 0.1f) << "the knob sits on the rim";
    ui.up(centre + glm::vec2(200, -200));
    EXPECT_FALSE(stick->PointerActive());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(knob->anchored_position, glm::vec2(0.0f));

    ui.tap({1920 - 200 - 75, 1080 - 200 - 75}, 1);
    EXPECT_TRUE(button->ButtonPressed());
    EXPECT_FALSE(button->ButtonPressed());
    button->VirtualPush();
    ui.step();
    EXPECT_EQ(btn->game_object().find("bg")->get_component<Image>()->sprite, "button_pressed");
    // A run that draws nothing leaves the look as it was.
    engine().set_frames_drawn(false);
    button->spr_gui_button_pressed = "button_pressed_again";
    button->VirtualPush();
    ui.step();
    EXPECT_EQ(btn->game_object().find("bg")->get_component<Image>()->sprite, "button_pressed");
}
