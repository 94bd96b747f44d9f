/*
 * Feeds scripted keys, gamepad input and button taps to a PlayerInputReader in a headless scene
 * and checks what it reads each frame. The fixture builds the scene and wires the reader to it,
 * and Frame() presses, steps, reads and releases. For movement a held on-screen stick beats the
 * gamepad, which beats the keys; for actions a key is asked before the button. The tests also look
 * at what a read leaves behind: the knob's position, taps not yet used and the number of key
 * binding calls.
 */
#include "game/level/player_input_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/headless/harness.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "game/level/key_binding_manager.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"

namespace {

// Touches are given relative to this point; the knob travels 50 units from it at full deflection.
constexpr glm::vec2 kStickCenter{100.0f, 100.0f};

// A level-like scene with the stick, the four buttons and the bindings, and a reader on them.
class PlayerInput : public ::testing::Test {
protected:
    void SetUp() override {
        hw::engine().register_scene("input test", [](hw::Scene& s) {
            s.create("KeyBindingManager")->add_component<KeyBindingManager>();
            auto* j = s.create("joystick")->add_component<VirtualJoystick>();
            j->joystickBackground = VirtualJoystick::Background{{200, 200}, kStickCenter, 1.0f};
            j->joystickKnob = VirtualJoystick::Knob{{100, 100}, {0, 0}};
            j->Init();
            for (const char* name : {"collect", "punch", "ram", "throw"})
                s.create(name)->add_component<VirtualButton>();
        });
        ASSERT_TRUE(h.load("input test"));
        h.frames(1);
        auto button = [&](const char* name) {
            return h.scene().find(name)->get_component<VirtualButton>();
        };
        // The instances and buttons belong to the scene, so they can only be fetched once it has
        // loaded.
        reader.joystick = VirtualJoystick::Instance;
        reader.bindings = KeyBindingManager::Instance;
        reader.button_collect = button("collect");
        reader.button_punch = button("punch");
        reader.button_ram = button("ram");
        reader.button_throw_tp = button("throw");
        // Counts the calls, which lets the tests tell a key's answer from one by the stick, a
        // button or the gamepad.
        reader.TryEnableKeyBindings = [this] { key_bindings_used++; };
    }

    // Presses the keys (and releases them after the frame), runs one frame and reads.
    PlayerInputFrame Frame(std::vector<const char*> keys = {}) {
        for (const char* k : keys) input.press(k);
        // The read happens while the keys are still down; they are let go afterwards, so the next
        // call starts with none of them held.
        h.frames(1);
        PlayerInputFrame f = reader.Read();
        for (const char* k : keys) input.release(k);
        return f;
    }

    // Members are destroyed in reverse order, so the reader goes before the harness whose scene it
    // points into.
    hw::Harness h;
    hw::ScriptedInput input;
    PlayerInputReader reader;
    int key_bindings_used = 0;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST_F(PlayerInput, MovementKeysGiveAUnitVectorMirroredIntoTheStick) {
    struct Case {
        std::vector<const char*> keys;
        glm::vec2 move;
    };
    // One over the square root of two: a diagonal is scaled to length 1, so it is no faster than a
    // straight move.
    const float d = 0.70710678f;
    // Opposite keys do not cancel out: right wins over left and forward over back. K is the punch
    // key and leaves the movement alone.
    const Case cases[] = {
        {{}, {0, 0}},     {{"D", "A"}, {1, 0}}, {{"W", "S"}, {0, 1}},        {{"A"}, {-1, 0}},
        {{"S"}, {0, -1}}, {{"D", "W"}, {d, d}}, {{"A", "S", "K"}, {-d, -d}},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.keys.size()) + " keys";
        PlayerInputFrame f = Frame(c.keys);
        ExpectNear(f.move, c.move, what.c_str());
        ExpectNear({reader.joystick->Horizontal(), reader.joystick->Vertical()}, c.move,
                   what.c_str());
        // The knob follows the keys too: at d on both axes it sits about 35.4 units out on each.
        ExpectNear(reader.joystick->joystickKnob->anchored_position, c.move * 50.0f, what.c_str());
    }
}

TEST_F(PlayerInput, HeldStickOverridesKeysAndGamepad) {
    // 25 of the knob's 50 units downwards gives -0.5, while the gamepad and the keys ask for other
    // directions.
    reader.joystick->OnPointerDown(kStickCenter + glm::vec2(0, -25));
    input.connect_gamepad();
    input.set_left_stick({1, 0});
    PlayerInputFrame f = Frame({"D", "W"});
    ExpectNear(f.move, {0, -0.5f}, "the stick's output");
    EXPECT_EQ(key_bindings_used, 0) << "movement keys are not asked while the stick is held";
    ExpectNear(reader.joystick->joystickKnob->anchored_position, {0, -25}, "knob under finger");

    reader.joystick->OnPointerUp(kStickCenter);
    // The gamepad stick has to rest as well, or it would still win over the D key.
    input.set_left_stick({0, 0});
    f = Frame({"D"});
    ExpectNear(f.move, {1, 0}, "keys again once released");
}

TEST_F(PlayerInput, DeflectedGamepadStickWinsOverKeysAndIsMirrored) {
    input.connect_gamepad();
    input.set_left_stick({0, -1});
    PlayerInputFrame f = Frame({"D"});
    ExpectNear(f.move, {0, -1}, "gamepad stick");
    ExpectNear(reader.joystick->joystickKnob->anchored_position, {0, -50}, "mirrored");
    EXPECT_EQ(key_bindings_used, 0);

    input.set_left_stick({0.1f, 0});  // inside the dead zone
    f = Frame({"D"});
    ExpectNear(f.move, {1, 0}, "keys when the stick rests");
    EXPECT_EQ(key_bindings_used, 1);
}

TEST_F(PlayerInput, ActionsComeFromKeysTapsAndFaceButtons) {
    struct Case {
        const char* what;
        const char* key;
        const char* tap;
        hw::GamepadButton pad;
        bool use_pad;
        PlayerInputFrame expected;
    };
    using B = hw::GamepadButton;
    // Where use_pad is false the pad button is only a filler. The expected values run in the order
    // move, collect, punch, ram, throw.
    const Case cases[] = {
        {"collect key", "Space", nullptr, B::A, false, {{}, true, false, false, false}},
        {"punch key", "K", nullptr, B::A, false, {{}, false, true, false, false}},
        {"ram tap", nullptr, "ram", B::A, false, {{}, false, false, true, false}},
        {"throw tap", nullptr, "throw", B::A, false, {{}, false, false, false, true}},
        {"pad A collects", nullptr, nullptr, B::A, true, {{}, true, false, false, false}},
        {"pad X punches", nullptr, nullptr, B::X, true, {{}, false, true, false, false}},
        {"pad B rams", nullptr, nullptr, B::B, true, {{}, false, false, true, false}},
        {"pad Y throws", nullptr, nullptr, B::Y, true, {{}, false, false, false, true}},
    };
    input.connect_gamepad();
    for (const Case& c : cases) {
        // A tap is remembered by the button until it is read, so it can be made before the frame
        // is stepped.
        if (c.tap) h.scene().find(c.tap)->get_component<VirtualButton>()->OnButtonClicked();
        if (c.use_pad) input.press_button(c.pad);
        PlayerInputFrame f =
            Frame(c.key ? std::vector<const char*>{c.key} : std::vector<const char*>{});
        if (c.use_pad) input.release_button(c.pad);
        EXPECT_EQ(f.collect, c.expected.collect) << c.what;
        EXPECT_EQ(f.punch, c.expected.punch) << c.what;
        EXPECT_EQ(f.ram, c.expected.ram) << c.what;
        EXPECT_EQ(f.throw_tp, c.expected.throw_tp) << c.what;
    }
    // Taps and pad buttons give the same actions without calling TryEnableKeyBindings.
    EXPECT_EQ(key_bindings_used, 2) << "only the two key presses";

    // With no new input nothing may fire, which shows that each earlier tap was used up by its
    // read.
    PlayerInputFrame held = Frame();
    EXPECT_FALSE(held.collect || held.punch || held.ram || held.throw_tp) << "nothing repeats";
}

TEST_F(PlayerInput, AutomaticCollectionSwallowsCollectPresses) {
    hw::PlayerPrefs::Instance().SetInt("auto_roll_collection", 1);
    reader.button_collect->OnButtonClicked();
    EXPECT_FALSE(Frame({"Space"}).collect);
    // Tapped again and read without the key, so that the button is surely the one asked.
    reader.button_collect->OnButtonClicked();
    EXPECT_FALSE(Frame().collect);
    // The press is dropped but still used up; left pending, it could trigger a collect later on.
    EXPECT_FALSE(reader.button_collect->button_pressed) << "the tap was still read";
}

TEST_F(PlayerInput, KeyIsAskedBeforeTheButton) {
    reader.button_punch->OnButtonClicked();
    // Key and tap arrive together. The key answers first, so the button is not read and its tap
    // gives a second punch on the next frame.
    PlayerInputFrame f = Frame({"K"});
    EXPECT_TRUE(f.punch);
    EXPECT_EQ(key_bindings_used, 1);
    EXPECT_TRUE(reader.button_punch->button_pressed) << "the tap is left for the next frame";
    EXPECT_TRUE(Frame().punch);
    EXPECT_EQ(key_bindings_used, 1);
}

TEST_F(PlayerInput, EveryBoundKeyUsedCallsTryEnableKeyBindings) {
    Frame({"D", "A"});  // right answers; left is not asked
    EXPECT_EQ(key_bindings_used, 1);
    // Four keys answer in one frame, taking the count from 1 to 5: the call is made per key used,
    // not per frame.
    Frame({"A", "S", "O", "P"});  // left, back, ram, throw
    EXPECT_EQ(key_bindings_used, 5);
    Frame({"X", "Mouse0"});  // unbound
    EXPECT_EQ(key_bindings_used, 5);
}

TEST(PlayerInputReader, MissingPartsNeverAnswer) {
    hw::Harness h;
    // Nothing is assigned to this reader, so Read has to cope without a stick, bindings, buttons
    // or callback and report no input.
    PlayerInputReader reader;
    PlayerInputFrame f = reader.Read();
    EXPECT_EQ(f.move, glm::vec2(0.0f));
    EXPECT_FALSE(f.collect || f.punch || f.ram || f.throw_tp);
}

}  // namespace
