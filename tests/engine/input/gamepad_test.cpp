/*
 * Checks gamepad input twice: with scripted events, and with a virtual controller that sends its
 * events through SDL. In both, events are queued first and begin_frame makes them visible, so each
 * change is followed by begin_frame before the state is read. Rumble travels the other way, from
 * the input object to a handler or to the SDL device.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "support/required_check.h"

namespace {

using hw::GamepadButton;

struct RumbleCall {
    float low, high;
    int ms;
};

TEST(Gamepad, ScriptedHotPlugRumbleOnlyWhileConnected) {
    hw::Input input;
    hw::ScriptedInput script(input);
    std::vector<RumbleCall> calls;
    input.set_rumble_handler([&](float low, float high, int ms) {
        calls.push_back({low, high, ms});
        return true;
    });
    EXPECT_FALSE(input.rumble(0.5f, 0.5f, 100)) << "no gamepad yet";

    script.connect_gamepad(1);
    script.connect_gamepad(2);
    script.set_left_stick({0, 1});
    script.press_button(GamepadButton::X);
    input.begin_frame();
    EXPECT_TRUE(input.gamepad_connected());
    EXPECT_EQ(input.left_stick(), glm::vec2(0, 1));
    // Out-of-range values are clamped before the handler sees them: strength 2 becomes 1, strength
    // -1 becomes 0 and a duration of -5 ms becomes 0.
    EXPECT_TRUE(input.rumble(2.0f, -1.0f, -5));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].low, 1.0f);
    EXPECT_EQ(calls[0].high, 0.0f);
    EXPECT_EQ(calls[0].ms, 0);

    script.disconnect_gamepad(1);
    input.begin_frame();
    EXPECT_TRUE(input.gamepad_connected()) << "one pad is still there";
    // Losing one of two pads does not release buttons; that happens when the last one goes.
    EXPECT_TRUE(input.gamepad_held(GamepadButton::X));

    script.disconnect_gamepad(2);
    input.begin_frame();
    EXPECT_FALSE(input.gamepad_connected());
    EXPECT_TRUE(input.gamepad_up_this_frame(GamepadButton::X)) << "a pulled pad lets go";
    EXPECT_EQ(input.left_stick(), glm::vec2(0.0f));
    EXPECT_FALSE(input.rumble(1, 1, 100));
    // The count is unchanged, so the refused rumble did not reach the handler.
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Gamepad, DeadZoneIsAdjustable) {
    hw::Input input;
    hw::ScriptedInput script(input);
    script.set_left_stick({0.15f, 0});
    input.begin_frame();
    EXPECT_EQ(input.left_stick(), glm::vec2(0.0f));
    input.set_stick_deadzone(0.0f);
    // No begin_frame is needed here: the dead zone is applied when the stick is read, so the same
    // 0.15 that read as zero now comes through.
    EXPECT_NEAR(input.left_stick().x, 0.15f, 1e-6);
    // The setting is capped at 0.95 at most, which leaves the stick some travel; a full push still
    // reads as exactly 1.
    input.set_stick_deadzone(5.0f);
    EXPECT_LE(input.stick_deadzone(), 0.95f);
    script.set_left_stick({1, 0});
    input.begin_frame();
    EXPECT_EQ(input.left_stick(), glm::vec2(1, 0));
}

// A virtual controller through SDL's own joystick layer: the same events a real pad sends.
struct VirtualPad {
    static void rumble_cb(void* user, Uint16 low, Uint16 high) {
        auto* self = static_cast<VirtualPad*>(user);
        self->low = low;
        self->high = high;
        self->rumbles++;
    }
    Uint16 low = 0, high = 0;
    int rumbles = 0;
};

// Hands over what SDL has queued; the input object shows it only after the next begin_frame.
void pump(hw::SdlInput& sdl) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handle(e);
}

TEST(Gamepad, HotPlugAndRumbleThroughSdl) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL")
            << "no SDL game controller support: " << SDL_GetError();
    }
    // Declared outside the block because SDL holds its address as user data while the virtual
    // device exists. The block also ends the SdlInput before the subsystem is shut down.
    VirtualPad pad;
    {
        hw::Input input;
        hw::SdlInput sdl(input);
        pump(sdl);
        input.begin_frame();
        // A real pad would still count as connected after the virtual one is detached, and the
        // checks below would fail.
        if (input.gamepad_connected()) GTEST_SKIP() << "a real gamepad is plugged in";

        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = &pad;
        desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
            VirtualPad::rumble_cb(user, low, high);
            // Zero tells SDL that the rumble succeeded.
            return 0;
        };
        int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pump(sdl);
        input.begin_frame();
        EXPECT_TRUE(input.gamepad_connected());

        // SDL finds a joystick by instance id only while it is open, so a result here also shows
        // that SdlInput opened the new device.
        SDL_Joystick* joystick =
            SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        // SDL reports the new button and axis values when its joysticks are updated, which polling
        // for events does.
        pump(sdl);
        input.begin_frame();
        EXPECT_TRUE(input.gamepad_down_this_frame(GamepadButton::B));
        EXPECT_EQ(input.left_stick(), glm::vec2(1, 0));

        EXPECT_TRUE(input.rumble(1.0f, 0.5f, 200));
        EXPECT_EQ(pad.rumbles, 1);
        EXPECT_EQ(pad.low, 65535);
        // Strength is scaled to 16 bits and rounded: 0.5 × 65535 = 32767.5, which becomes 32768.
        EXPECT_EQ(pad.high, 32768);

        // B is still pressed when the device goes, so its release must come from the
        // disconnection.
        SDL_JoystickDetachVirtual(device);
        pump(sdl);
        input.begin_frame();
        EXPECT_FALSE(input.gamepad_connected());
        EXPECT_TRUE(input.gamepad_up_this_frame(GamepadButton::B));
        EXPECT_FALSE(input.rumble(1, 1, 100));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
