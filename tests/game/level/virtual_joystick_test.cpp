/*
 * Tests the stick's arithmetic without any real widgets: plain structs stand for the base and the
 * knob, and pointer positions are given in screen pixels. A pointer's offset from the centre is
 * divided by the screen scale to give units, held within the range for the knob, and divided by
 * the range for the output. Keyboard input drives the same knob and output, but only while no
 * pointer holds the stick.
 */
#include "game/level/virtual_joystick.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

// Away from the origin on both axes, so a conversion that forgot to subtract the centre would
// fail.
constexpr glm::vec2 kCenter{500.0f, 300.0f};

// A base 200 wide with an 80-wide knob (range 60), drawn at 2 pixels per unit.
void Layout(VirtualJoystick& j) {
    j.joystickBackground = VirtualJoystick::Background{{200.0f, 200.0f}, kCenter, 2.0f};
    j.joystickKnob = VirtualJoystick::Knob{{80.0f, 80.0f}, {0.0f, 0.0f}};
    // Init comes last because it works out the range from the sizes of both widgets: (200 - 80) /
    // 2 = 60.
    j.Init();
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST(VirtualJoystick, InitComputesTheRangeOnlyWhenUnsetAndBothWidgetsExist) {
    VirtualJoystick j;
    Layout(j);
    EXPECT_FLOAT_EQ(j.joystickRange, 60.0f);

    VirtualJoystick preset;
    // A range set beforehand is kept; Init fills it in only when it is zero.
    preset.joystickRange = 30.0f;
    Layout(preset);
    EXPECT_FLOAT_EQ(preset.joystickRange, 30.0f);

    VirtualJoystick no_knob;
    no_knob.joystickBackground = VirtualJoystick::Background{{200.0f, 200.0f}, kCenter, 2.0f};
    // With no knob there is no size to subtract, so the range stays at zero.
    no_knob.Init();
    EXPECT_FLOAT_EQ(no_knob.joystickRange, 0.0f);
}

TEST(VirtualJoystick, DragFollowsThePointerWithinTheRim) {
    struct Case {
        const char* what;
        glm::vec2 pixel_offset;
        glm::vec2 knob;
        glm::vec2 output;
    };
    // Offsets are in pixels, knob positions in units. (240, 320) pixels are (120, 160) units, 200
    // long, so they shrink by 60 / 200 to (36, 48), and dividing by 60 gives (0.6, 0.8). Down on
    // the screen is negative, so pulling the stick back gives -1.
    const Case cases[] = {
        {"centre", {0, 0}, {0, 0}, {0, 0}},
        {"halfway right", {60, 0}, {30, 0}, {0.5f, 0}},
        {"on the rim, back", {0, -120}, {0, -60}, {0, -1}},
        {"past the rim, pulled back along the same direction", {240, 320}, {36, 48}, {0.6f, 0.8f}},
        {"far past the rim, left", {-2000, 0}, {-60, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        VirtualJoystick j;
        Layout(j);
        // Pressing alone already moves the knob; no drag is needed.
        j.OnPointerDown(kCenter + c.pixel_offset);
        EXPECT_TRUE(j.PointerActive()) << c.what;
        ExpectNear(j.joystickKnob->anchored_position, c.knob, c.what);
        ExpectNear({j.Horizontal(), j.Vertical()}, c.output, c.what);
        EXPECT_LE(glm::length(glm::vec2(j.Horizontal(), j.Vertical())), 1.0f + 1e-6f) << c.what;
    }
}

TEST(VirtualJoystick, ReleaseCentresTheKnobAndZeroesTheOutput) {
    VirtualJoystick j;
    Layout(j);
    j.OnPointerDown(kCenter + glm::vec2(10, 10));
    j.OnDrag(kCenter + glm::vec2(400, 0));
    ExpectNear({j.Horizontal(), j.Vertical()}, {1, 0}, "dragged to the rim");
    // The release point is still far past the rim, so the zero output shows that it isn't treated
    // as one more drag.
    j.OnPointerUp(kCenter + glm::vec2(400, 0));
    EXPECT_FALSE(j.PointerActive());
    ExpectNear({j.Horizontal(), j.Vertical()}, {0, 0}, "released");
    ExpectNear(j.joystickKnob->anchored_position, {0, 0}, "knob centred");
}

TEST(VirtualJoystick, PointsThatCannotBeConvertedAreIgnored) {
    VirtualJoystick j;
    Layout(j);
    // 60 pixels are 30 units, half the range. These are the values that must survive the drag
    // below.
    j.OnPointerDown(kCenter + glm::vec2(60, 0));
    j.joystickBackground->screen_scale = 0.0f;  // the base is not on screen
    j.OnDrag(kCenter + glm::vec2(-120, 0));
    ExpectNear({j.Horizontal(), j.Vertical()}, {0.5f, 0}, "output unchanged");
    ExpectNear(j.joystickKnob->anchored_position, {30, 0}, "knob unchanged");

    VirtualJoystick no_range;  // never laid out: no range to divide by
    no_range.joystickBackground = VirtualJoystick::Background{{0, 0}, kCenter, 1.0f};
    no_range.OnPointerDown(kCenter + glm::vec2(5, 5));
    EXPECT_EQ(no_range.Horizontal(), 0.0f);
    EXPECT_EQ(no_range.Vertical(), 0.0f);
}

TEST(VirtualJoystick, KeyboardInputIsMirroredScaledAndIgnoredWhileHeld) {
    VirtualJoystick j;
    Layout(j);
    // (3, 4) is 5 long, so it is scaled to (0.6, 0.8), and the knob goes to 60 times that. Input
    // shorter than 1 keeps its length, so a half push stays a half push.
    j.SetKeyboardInput({3, 4});
    ExpectNear({j.Horizontal(), j.Vertical()}, {0.6f, 0.8f}, "scaled to length 1");
    ExpectNear(j.joystickKnob->anchored_position, {36, 48}, "knob mirrors the keys");
    j.SetKeyboardInput({0.5f, 0});
    ExpectNear({j.Horizontal(), j.Vertical()}, {0.5f, 0}, "shorter input kept");

    // The press puts the stick at 60 / 2 / 60 = 0.5 forward, and the keys set next must not
    // replace it.
    j.OnPointerDown(kCenter + glm::vec2(0, 60));
    j.SetKeyboardInput({1, 0});
    ExpectNear({j.Horizontal(), j.Vertical()}, {0, 0.5f}, "held stick ignores keys");
    ExpectNear(j.joystickKnob->anchored_position, {0, 30}, "knob stays under the finger");
}

}  // namespace
