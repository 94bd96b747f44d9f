/*
 * Feeds scripted mouse and finger events into Input and checks the pointers it reports frame by
 * frame. Events sent through ScriptedInput show up in the pointer list at the next begin_frame, so
 * each test scripts first, begins a frame and then reads. The mouse has id -1 and fingers are
 * numbered from 0, unless the mouse is set to act as a finger and takes a finger number too. An
 * ended pointer stays listed for one frame, which also delays the reuse of its number.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace {

using hw::PointerPhase;

TEST(Pointers, MouseIsPointerMinusOneWhileTheLeftButtonIsHeld) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.move_mouse({10, 20});
    input.begin_frame();
    EXPECT_TRUE(input.pointers().empty()) << "hovering is not a pointer";

    // The action is a plain function pointer, so its lambda captures nothing and gets the script
    // as an argument.
    struct Step {
        void (*act)(hw::ScriptedInput&);
        PointerPhase phase;
        glm::vec2 position, delta;
    };
    const Step steps[] = {
        {[](hw::ScriptedInput& s) { s.press_mouse(); }, PointerPhase::Began, {10, 20}, {0, 0}},
        {[](hw::ScriptedInput& s) {
             // From {10, 20} to {15, 18} gives the expected delta {5, -2}. The next step does
             // nothing, and its delta must fall back to zero.
             s.move_mouse({15, 18});
         },
         PointerPhase::Moved,
         {15, 18},
         {5, -2}},
        {[](hw::ScriptedInput&) {}, PointerPhase::Stationary, {15, 18}, {0, 0}},
        {[](hw::ScriptedInput& s) { s.release_mouse(); }, PointerPhase::Ended, {15, 18}, {0, 0}},
    };
    int frame = 0;
    for (const Step& step : steps) {
        // One step is one frame: the events must be in before begin_frame, or they would count for
        // the following step.
        step.act(script);
        input.begin_frame();
        frame++;
        ASSERT_EQ(input.pointers().size(), 1u) << "frame " << frame;
        const hw::Pointer& p = input.pointers()[0];
        EXPECT_EQ(p.id, -1);
        EXPECT_TRUE(p.from_mouse);
        EXPECT_EQ(p.phase, step.phase) << "frame " << frame;
        EXPECT_EQ(p.position, step.position) << "frame " << frame;
        EXPECT_EQ(p.delta, step.delta) << "frame " << frame;
    }
    EXPECT_EQ(input.touch_count(), 0) << "the mouse is not a finger";
    // The Ended pointer was listed in the frame of the release and is gone in the next.
    input.begin_frame();
    EXPECT_TRUE(input.pointers().empty());
}

TEST(Pointers, TwoClicksBetweenTwoFramesAreOnePress) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.click({5, 5});
    script.click({5, 5});
    input.begin_frame();
    ASSERT_EQ(input.pointers().size(), 1u);
    const hw::Pointer& p = input.pointers()[0];
    // Two presses and two releases fold into one pointer with both flags set. The last event was a
    // release, so the phase is Ended and the button is not held.
    EXPECT_TRUE(p.pressed_this_frame);
    EXPECT_TRUE(p.released_this_frame);
    EXPECT_EQ(p.phase, PointerPhase::Ended);
    EXPECT_TRUE(input.mouse_down_this_frame(0));
    EXPECT_TRUE(input.mouse_up_this_frame(0));
    EXPECT_FALSE(input.mouse_held(0));
}

TEST(Pointers, FingersTakeTheLowestFreeNumber) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.touch_down(100, {1, 1});
    script.touch_down(200, {2, 2});
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(1, 1));
    EXPECT_EQ(input.pointers()[1].id, 1);

    script.touch_up(100, {3, 3});
    script.touch_down(300, {4, 4});  // number 0 is still listed as ended this frame
    input.begin_frame();
    ASSERT_NE(input.pointer(0), nullptr);
    EXPECT_EQ(input.pointer(0)->phase, PointerPhase::Ended);
    EXPECT_EQ(input.pointer(0)->position, glm::vec2(3, 3));
    EXPECT_EQ(input.pointer(1)->phase, PointerPhase::Stationary);
    // Finger 200 still has number 1 and number 0 is taken by the ended finger for this frame, so
    // finger 300 gets 2.
    EXPECT_EQ(input.pointer(2)->phase, PointerPhase::Began);

    script.touch_down(400, {5, 5});
    input.begin_frame();
    // Finger 400 takes number 0, next to 200 on number 1 and 300 on number 2.
    ASSERT_EQ(input.touch_count(), 3);
    EXPECT_EQ(input.pointer(0)->position, glm::vec2(5, 5)) << "number 0 was free again";
    EXPECT_EQ(input.pointer(0)->phase, PointerPhase::Began);
}

TEST(Pointers, SameFingerTappingTwiceWithinAFrameIsOnePointer) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.touch_down(7, {1, 1});
    script.touch_up(7, {1, 1});
    // The finger lands again before the frame begins. It keeps one pointer, which reports the
    // second landing as Began at {2, 2} and the lift between the two through released_this_frame.
    script.touch_down(7, {2, 2});
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1);
    const hw::Pointer& p = input.pointers()[0];
    EXPECT_EQ(p.phase, PointerPhase::Began);
    EXPECT_TRUE(p.released_this_frame);
    EXPECT_EQ(p.position, glm::vec2(2, 2));
    script.touch_move(7, {4, 2});
    script.touch_up(99, {0, 0});  // never landed: ignored
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.pointers()[0].phase, PointerPhase::Moved);
    // Measured from the second landing: {4, 2} minus {2, 2}.
    EXPECT_EQ(input.pointers()[0].delta, glm::vec2(2, 0));
}

TEST(Pointers, MouseAsFingerInTouchMode) {
    hw::Input input;
    hw::ScriptedInput script(input);
    input.set_mouse_as_touch(true);
    // The real finger lands a frame earlier and takes number 0, so the mouse becomes number 1
    // below.
    script.touch_down(1, {50, 50});
    input.begin_frame();
    script.move_mouse({30, 40});
    script.press_mouse(0);
    script.press_mouse(1);  // other buttons do nothing on a touch screen
    input.begin_frame();
    EXPECT_EQ(input.touch_count(), 2);
    const hw::Pointer* mouse = input.pointer(1);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->from_mouse);
    EXPECT_EQ(mouse->phase, PointerPhase::Began);
    EXPECT_EQ(mouse->position, glm::vec2(30, 40));
    // In this mode the press is a finger and nothing else: no pointer -1, no held mouse button and
    // no key down.
    EXPECT_EQ(input.pointer(-1), nullptr);
    EXPECT_FALSE(input.mouse_held(0));
    EXPECT_FALSE(input.mouse_held(1));
    EXPECT_FALSE(input.any_key_down());

    script.move_mouse({35, 40});
    input.begin_frame();
    EXPECT_EQ(input.pointer(1)->phase, PointerPhase::Moved);
    script.release_mouse(0);
    input.begin_frame();
    EXPECT_EQ(input.pointer(1)->phase, PointerPhase::Ended);
    input.begin_frame();
    // The mouse finger has left the list, while finger 1 was never lifted and still counts.
    EXPECT_EQ(input.touch_count(), 1);
}

TEST(Pointers, YUpHelperUsesTheScreenHeight) {
    hw::Input input;
    input.set_screen_size({1280, 720});
    // The helper flips y against the height and leaves x alone: 720 - 0 = 720, and 720 - 720 = 0
    // below.
    EXPECT_EQ(input.to_y_up({0, 0}), glm::vec2(0, 720));
    EXPECT_EQ(input.to_y_up({100, 720}), glm::vec2(100, 0));
}

}  // namespace
