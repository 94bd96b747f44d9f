/*
 * Tests the punch button's two separate sides: taps, which are stored until the game reads them,
 * and the pressed look, which a push starts and a timer ends. The tap test needs only a bare
 * button. The others load a small scene with a key binding manager and let the harness advance
 * time, because the release comes later and the label depends on the bindings.
 */
#include "game/level/virtual_button.h"

#include <gtest/gtest.h>

#include "engine/headless/harness.h"
#include "game/level/key_binding_manager.h"

namespace {

// The scene is registered under a fixed name, loaded and run for one frame before the button is
// handed out. The harness owns the scene, so the pointer is good only while that scene stays
// loaded.
VirtualButton* LoadButtonScene(hw::Harness& h) {
    hw::engine().register_scene("button test", [](hw::Scene& s) {
        s.create("KeyBindingManager")->add_component<KeyBindingManager>();
        auto* b = s.create("button_punch")->add_component<VirtualButton>();
        b->spr_gui_button_pressed = "gui-button-pressed";
        b->spr_gui_button_released = "gui-button-released";
        b->bg_sprite = b->spr_gui_button_released;
    });
    EXPECT_TRUE(h.load("button test"));
    h.frames(1);
    return h.scene().find("button_punch")->get_component<VirtualButton>();
}

TEST(VirtualButton, EachTapIsReportedOnceAndTwoTapsBetweenReadsAreOnePress) {
    VirtualButton b;
    EXPECT_FALSE(b.ButtonPressed());
    b.OnButtonClicked();
    b.OnButtonClicked();
    // Reading clears the stored tap, so two taps before one read count as a single press and the
    // next read is false.
    EXPECT_TRUE(b.ButtonPressed());
    EXPECT_FALSE(b.ButtonPressed());
    b.OnButtonClicked();
    EXPECT_TRUE(b.ButtonPressed());
}

TEST(VirtualButton, PushShowsThePressedLookForATenthOfASecondAfterTheLastPush) {
    hw::Harness h;
    VirtualButton* b = LoadButtonScene(h);
    b->VirtualPush();
    EXPECT_EQ(b->bg_sprite, "gui-button-pressed");
    // The pressed icon sits 4 units below its rest height of 1.93, at -2.07.
    EXPECT_EQ(b->icon_position, glm::vec2(0.0f, 1.93f - 4.0f));
    EXPECT_TRUE(b->delayed_release);

    h.seconds(0.05);
    EXPECT_EQ(b->bg_sprite, "gui-button-pressed");
    b->VirtualPush();  // restarts the timer
    h.seconds(0.08);
    EXPECT_EQ(b->bg_sprite, "gui-button-pressed") << "0.13 s after the first push";
    // This makes 0.12 s since the second push, past the tenth of a second; the check before it was
    // at only 0.08 s.
    h.seconds(0.04);
    EXPECT_EQ(b->bg_sprite, "gui-button-released");
    EXPECT_EQ(b->icon_position, glm::vec2(0.0f, 1.93f));
    EXPECT_FALSE(b->delayed_release);
}

TEST(VirtualButton, KeyLabelsChangeTheIconAtTheNextPushOrRelease) {
    struct Case {
        bool show;
        glm::vec2 rest;
        glm::vec2 size;
        bool label_visible;
    };
    const Case cases[] = {{true, {-4.0f, 4.0f}, {67.0f, 67.0f}, true},
                          {false, {0.0f, 1.93f}, {80.0f, 80.0f}, false}};
    for (const Case& c : cases) {
        hw::Harness h;
        VirtualButton* b = LoadButtonScene(h);
        // A position that matches neither layout shows that SetKeyBinding stores the new rest
        // position without moving the icon.
        b->icon_position = {9.0f, 9.0f};
        b->SetKeyBinding(c.show, "punch");
        EXPECT_EQ(b->showing_key_bindings, c.show);
        EXPECT_EQ(b->icon_start_pos, c.rest);
        EXPECT_EQ(b->icon_size, c.size);
        EXPECT_EQ(b->keybinding_visible, c.label_visible);
        EXPECT_EQ(b->icon_position, glm::vec2(9.0f, 9.0f)) << "rest position not applied yet";
        b->VirtualPush();
        // With labels shown the pressed icon is at (-4, 0), without them at (0, -2.07).
        EXPECT_EQ(b->icon_position, c.rest + glm::vec2(0.0f, -4.0f));
        h.seconds(0.2);
        EXPECT_EQ(b->icon_position, c.rest);
    }
}

TEST(VirtualButton, KeyLabelShowsTheBoundKeyOrUnbound) {
    hw::Harness h;
    VirtualButton* b = LoadButtonScene(h);
    b->SetKeyBinding(true, "punch");
    EXPECT_EQ(b->keybinding_text, "[K]");
    KeyBindingManager::Instance->RegisterBinding("punch", hw::KeyCode::RightControl);
    // The binding is set again after the key has changed, so the label is built from the new key.
    // An action without a key, such as "dance" below, reads as unbound.
    b->SetKeyBinding(true, "punch");
    EXPECT_EQ(b->keybinding_text, "[RightControl]");
    b->SetKeyBinding(true, "dance");
    EXPECT_EQ(b->keybinding_text, "[Unbound]");
}

}  // namespace
