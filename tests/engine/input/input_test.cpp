/*
 * Checks how queued input events turn into per-frame state for keys, text, mouse, touch and
 * gamepad. A script, or the test itself, pushes events; begin_frame then applies them all and
 * starts a new frame, and only after that do the queries change. Held state carries over from
 * frame to frame, while down, up, typed text and wheel movement last for one frame. Most tests use
 * an input object of their own, and one covers the process-wide instance.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

namespace {

using hw::KeyCode;

// The three answers about one key in one frame. They are independent: a quick tap is down and up
// in the same frame without being held.
struct KeyFrame {
    bool held, down, up;
};

KeyFrame read(const hw::Input& input, const char* name) {
    return {input.held(name), input.down_this_frame(name), input.up_this_frame(name)};
}

// The frame number serves only the failure message; it does not advance the input.
void expect_frame(const hw::Input& input, const char* name, KeyFrame want, int frame) {
    KeyFrame got = read(input, name);
    EXPECT_EQ(got.held, want.held) << name << " held, frame " << frame;
    EXPECT_EQ(got.down, want.down) << name << " down, frame " << frame;
    EXPECT_EQ(got.up, want.up) << name << " up, frame " << frame;
}

TEST(Input, PressHoldReleaseAcrossFrames) {
    hw::Input input;
    hw::ScriptedInput script(input);
    // The key goes down in frame 1, stays held through frame 3 and comes up in frame 4. Down and
    // up are each true for a single frame.
    script.press("W");
    EXPECT_FALSE(input.held("W")) << "events wait for the next frame";
    input.begin_frame();
    expect_frame(input, "W", {true, true, false}, 1);
    EXPECT_TRUE(input.held(KeyCode::W));
    EXPECT_TRUE(input.any_key_down());
    input.begin_frame();
    expect_frame(input, "W", {true, false, false}, 2);
    EXPECT_FALSE(input.any_key_down()) << "held, but it went down a frame ago";
    EXPECT_TRUE(input.any_key_held());
    input.begin_frame();
    expect_frame(input, "W", {true, false, false}, 3);
    EXPECT_TRUE(input.any_key_held());
    script.release("W");
    input.begin_frame();
    expect_frame(input, "W", {false, false, true}, 4);
    EXPECT_FALSE(input.any_key_held());
    input.begin_frame();
    expect_frame(input, "W", {false, false, false}, 5);
    input.begin_frame();
    expect_frame(input, "W", {false, false, false}, 6);
    EXPECT_FALSE(input.any_key_held());
}

TEST(Input, TapsBetweenTwoFramesAreOnePress) {
    struct Case {
        const char* what;
        int taps;
        bool end_held;  // a final press without release
        KeyFrame first, second;
    };
    // Held tells how the frame ended, while down and up tell whether a press or release occurred
    // in it. Tap then press therefore gives all three, and the second frame keeps only held.
    const Case cases[] = {
        {"one tap within a frame reads down and up",
         1,
         false,
         {false, true, true},
         {false, false, false}},
        {"two taps read as one press", 2, false, {false, true, true}, {false, false, false}},
        {"tap then press stays held", 1, true, {true, true, true}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hw::Input input;
        hw::ScriptedInput script(input);
        for (int i = 0; i < c.taps; i++) script.tap("Space");
        if (c.end_held) script.press("Space");
        input.begin_frame();
        expect_frame(input, "Space", c.first, 1);
        // The tapped key is already up again by now, yet it still counts as having gone down this
        // frame.
        EXPECT_TRUE(input.any_key_down());
        input.begin_frame();
        expect_frame(input, "Space", c.second, 2);
        EXPECT_FALSE(input.any_key_down());
    }
}

TEST(Input, EventsAfterBeginFrameBelongToTheNextFrame) {
    hw::Input input;
    hw::ScriptedInput script(input);
    input.begin_frame();
    script.press("E");
    EXPECT_FALSE(input.down_this_frame("E"));
    input.begin_frame();
    EXPECT_TRUE(input.down_this_frame("E"));
}

TEST(Input, FirstKeyDownIsTheLowestKeyAndSkipsMouseButtons) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.press("Mouse0");
    input.begin_frame();
    EXPECT_TRUE(input.any_key_down()) << "mouse buttons are keys";
    EXPECT_FALSE(input.first_key_down().has_value()) << "but never bound";

    // Pressed in the reverse of the expected order, so the answer cannot come from which key was
    // pressed first.
    script.press("LeftShift");
    script.press("Q");
    script.press("Alpha3");
    input.begin_frame();
    EXPECT_EQ(input.first_key_down(), KeyCode::Alpha3);
    input.begin_frame();
    EXPECT_FALSE(input.first_key_down().has_value()) << "held keys did not go down again";
}

TEST(Input, UnknownNamesAreNeverHeldAndScriptsSayWhy) {
    hw::log::Capture capture;
    hw::Input input;
    hw::ScriptedInput script(input);
    // An unknown name is refused at once and logged as an error, whereas the queries below simply
    // answer false.
    EXPECT_FALSE(script.press("Jump"));
    input.begin_frame();
    EXPECT_FALSE(input.held("Jump"));
    EXPECT_FALSE(input.down_this_frame("Unbound"));
    EXPECT_FALSE(input.any_key_down());
    EXPECT_TRUE(capture.contains(hw::log::Level::Error, "Jump"));
}

TEST(Input, TextAndEditingKeys) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.type_text("ti");
    script.type_text("ếng");
    script.press("Backspace");
    // The first flag says the key is down, the second that the event is a repeat.
    input.push_key(KeyCode::Backspace, true, true);  // auto-repeat while held
    input.push_key(KeyCode::Backspace, true, true);
    script.tap("Return");
    input.begin_frame();
    EXPECT_EQ(input.text_this_frame(), "tiếng");
    // One real press and two repeats make three; text editing needs them all, but down_this_frame
    // counts only the real press.
    EXPECT_EQ(input.typed_count(KeyCode::Backspace), 3);
    EXPECT_TRUE(input.down_this_frame("Backspace"));
    EXPECT_TRUE(input.down_this_frame("Return"));

    input.push_key(KeyCode::Backspace, true, true);
    input.begin_frame();
    EXPECT_EQ(input.text_this_frame(), "");
    // Typed counts start afresh each frame, so only the single repeat pushed since then is seen.
    EXPECT_EQ(input.typed_count(KeyCode::Backspace), 1);
    EXPECT_FALSE(input.down_this_frame("Backspace")) << "a repeat is not a new press";
    EXPECT_TRUE(input.held("Backspace"));
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.press("A");
    script.press_mouse(1);
    script.touch_down(5, {10, 10});
    script.connect_gamepad();
    script.press_button(hw::GamepadButton::A);
    script.set_left_stick({1, 0});
    input.begin_frame();
    // The release is queued like other events and shows after the next begin_frame.
    input.push_release_all();
    input.begin_frame();
    EXPECT_TRUE(input.up_this_frame("A"));
    EXPECT_FALSE(input.held("A"));
    EXPECT_TRUE(input.mouse_up_this_frame(1));
    // A lifted touch stays listed for the frame in which it ends, so that its Ended phase can be
    // read.
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.pointers()[0].phase, hw::PointerPhase::Ended);
    EXPECT_TRUE(input.gamepad_up_this_frame(hw::GamepadButton::A));
    EXPECT_EQ(input.left_stick(), glm::vec2(0.0f));
}

TEST(Input, ProcessWideInstanceResets) {
    hw::ScriptedInput script;  // drives the process-wide instance
    script.press("D");
    hw::Input::instance().begin_frame();
    EXPECT_TRUE(hw::Input::instance().held("D"));
    // Unlike a release, a reset takes effect immediately, with no begin_frame.
    hw::Input::instance().reset();
    EXPECT_FALSE(hw::Input::instance().held("D"));
    // This press is still waiting when the reset comes, so the begin_frame that follows must find
    // nothing to apply.
    script.press("D");
    hw::Input::instance().reset();
    hw::Input::instance().begin_frame();
    EXPECT_FALSE(hw::Input::instance().held("D")) << "pending events are dropped too";
}

TEST(Input, MouseButtonsWheelAndPosition) {
    hw::Input input;
    hw::ScriptedInput script(input);
    // The height is needed to flip the vertical axis: a mouse at y = 150 on a screen 600 high is
    // at 450 counted from the bottom.
    input.set_screen_size({800, 600});
    script.move_mouse({100, 150});
    script.press_mouse(1);
    script.scroll({0, 1});
    script.scroll({0, 2.5f});
    input.begin_frame();
    EXPECT_TRUE(input.mouse_held(1));
    EXPECT_TRUE(input.mouse_down_this_frame(1));
    EXPECT_TRUE(input.held("Mouse1"));
    EXPECT_EQ(input.mouse_position(), glm::vec2(100, 150));
    EXPECT_EQ(input.mouse_position_y_up(), glm::vec2(100, 450));
    // The first known position has nothing to be compared with, so the move to (100, 150) gives no
    // delta.
    EXPECT_EQ(input.mouse_delta(), glm::vec2(0.0f)) << "no jump from the origin";
    // Wheel steps within one frame add up: 1 + 2.5 = 3.5.
    EXPECT_EQ(input.wheel_delta(), glm::vec2(0, 3.5f));
    EXPECT_EQ(input.pointer(-1), nullptr) << "only the left button is a pointer";

    script.move_mouse({110, 140});
    script.release_mouse(1);
    input.begin_frame();
    EXPECT_TRUE(input.mouse_up_this_frame(1));
    // The delta keeps y pointing down, as mouse_position does: moving from 150 to 140 gives -10.
    EXPECT_EQ(input.mouse_delta(), glm::vec2(10, -10));
    EXPECT_EQ(input.wheel_delta(), glm::vec2(0.0f));
}

}  // namespace
