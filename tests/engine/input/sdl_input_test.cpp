/*
 * Checks how SdlInput turns SDL events into the state that Input reports. Most tests build events
 * by hand, pass them to SdlInput::handle, call begin_frame on the Input and then query it, so they
 * need neither a window nor a device. The screen size is the exception to that order: it is
 * readable as soon as the window event is handled, and finger positions depend on it. The last
 * test uses a real hidden window to check the window size and SDL's text input switch.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "support/required_check.h"

namespace {

using hw::GamepadButton;
using hw::KeyCode;

// Zeroes the whole event first, so that a field the test does not set has a known value. SDL marks
// auto-repeat as further key-down events with the repeat field set, which is what the last
// argument imitates.
SDL_Event key_event(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

// Coordinates are in window units, before the pixel scale. The which argument is the mouse id,
// where SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event button_event(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event finger_event(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The value is the raw SDL reading: -32768 to 32767 for sticks, 0 to 32767 for triggers. The
// device id 3 was never announced by an added event, and the tests still expect the values to
// arrive.
SDL_Event axis_event(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event pad_button_event(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// data1 and data2 carry the width and height for a size change. Focus events leave them at 0.
SDL_Event window_event(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

TEST(SdlInput, KeysAndText) {
    hw::Input input;
    hw::SdlInput sdl(input);
    sdl.handle(key_event(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W));
    sdl.handle(key_event(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The accented letter takes two bytes in UTF-8, so the text must pass through whole and not
    // byte by byte. With its terminator it fits easily in SDL's fixed text buffer.
    std::strcpy(text.text.text, "é!");
    sdl.handle(text);
    input.begin_frame();
    EXPECT_TRUE(input.down_this_frame("W"));
    EXPECT_EQ(input.text_this_frame(), "é!");

    sdl.handle(key_event(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, true));
    sdl.handle(key_event(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true));
    input.begin_frame();
    EXPECT_FALSE(input.down_this_frame("W")) << "auto-repeat is not a press";
    EXPECT_TRUE(input.held("W"));
    // A repeat does count as typing, so holding Backspace keeps deleting, although the same repeat
    // is no new press for down_this_frame.
    EXPECT_EQ(input.typed_count(KeyCode::Backspace), 1);

    sdl.handle(key_event(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W));
    // W is released in the same frame, so a key still reported as down could only come from the
    // media key.
    sdl.handle(key_event(SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY));
    input.begin_frame();
    EXPECT_TRUE(input.up_this_frame("W"));
    EXPECT_FALSE(input.any_key_down()) << "keys outside the table are dropped";
}

TEST(SdlInput, MouseButtonsScaleAndTouchCopies) {
    hw::Input input;
    hw::SdlInput sdl(input);
    sdl.set_pixel_scale(2.0f);
    sdl.handle(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    sdl.handle(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20));
    sdl.handle(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 20));
    // SDL's mouse copy of a touch: the finger itself is handled as a finger.
    sdl.handle(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 90, 90, SDL_TOUCH_MOUSEID));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The amount is set in preciseY alone and the whole-step field stays 0, so 1.5 can only come
    // from the precise value. The flipped direction turns its sign.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl.handle(wheel);
    input.begin_frame();
    EXPECT_TRUE(input.mouse_down_this_frame(1));
    EXPECT_TRUE(input.held(KeyCode::Mouse2));
    EXPECT_TRUE(input.held(KeyCode::Mouse3));
    // The left press came with the touch mouse id and is dropped together with its position: the
    // mouse stays at 10 * 2, 20 * 2 and does not jump to 180, 180.
    EXPECT_FALSE(input.mouse_held(0));
    EXPECT_EQ(input.mouse_position(), glm::vec2(20, 40));
    EXPECT_EQ(input.wheel_delta(), glm::vec2(0, -1.5f));
}

TEST(SdlInput, FingersInPixelsAndMouseMadeFingersIgnored) {
    hw::Input input;
    hw::SdlInput sdl(input);
    sdl.set_pixel_scale(2.0f);
    // Must come before the fingers, whose fractions are multiplied by this size: 500 x 250 window
    // units at scale 2 are 1000 x 500 pixels.
    sdl.handle(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 250));
    EXPECT_EQ(input.screen_size(), glm::ivec2(1000, 500));
    sdl.handle(finger_event(SDL_FINGERDOWN, 1, 77, 0.5f, 0.2f));
    // The reverse of the touch-made mouse event: a finger that SDL made from the mouse. Taking it
    // would report one click twice, so the touch count stays at 1.
    sdl.handle(finger_event(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1);
    // 0.5 * 1000 = 500 and 0.2 * 500 = 100. The lift below moves y to 0.3 * 500 = 150, so a
    // finger-up event updates the position as well.
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(500, 100));
    EXPECT_EQ(input.pointers()[0].id, 0);
    sdl.handle(finger_event(SDL_FINGERUP, 1, 77, 0.5f, 0.3f));
    input.begin_frame();
    EXPECT_EQ(input.pointers()[0].phase, hw::PointerPhase::Ended);
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(500, 150));
}

TEST(SdlInput, FocusLossReleasesHeldKeys) {
    hw::Input input;
    hw::SdlInput sdl(input);
    sdl.handle(key_event(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
    input.begin_frame();
    // No key-up event is sent for D. The loss of focus must release it, and the release shows as a
    // normal up in the next frame.
    sdl.handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    input.begin_frame();
    EXPECT_FALSE(input.held("D"));
    EXPECT_TRUE(input.up_this_frame("D"));
}

TEST(SdlInput, StickDeadZoneMapping) {
    struct Case {
        Sint16 x, y;
        glm::vec2 expected;
    };
    // Length of each component of a unit vector on the diagonal, about 0.7071.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {0, 0, {0, 0}},          {6000, 0, {0, 0}},  // inside the 0.2 dead zone
        {0, -6000, {0, 0}},      {32767, 0, {1, 0}},
        {-32768, 0, {-1, 0}},                              // the extra negative step is clamped
        {0, -32768, {0, 1}},                               // device up is the game's forward
        {0, 32767, {0, -1}},     {16384, 0, {0.375f, 0}},  // (0.5 - 0.2) / 0.8
        {32767, -32767, {d, d}},                           // corners stay at length 1
    };
    for (const Case& c : cases) {
        // A fresh pair for each case, so that no axis value is left over from the case before.
        hw::Input input;
        hw::SdlInput sdl(input);
        sdl.handle(axis_event(SDL_CONTROLLER_AXIS_LEFTX, c.x));
        sdl.handle(axis_event(SDL_CONTROLLER_AXIS_LEFTY, c.y));
        sdl.handle(axis_event(SDL_CONTROLLER_AXIS_RIGHTX, c.x));
        sdl.handle(axis_event(SDL_CONTROLLER_AXIS_RIGHTY, c.y));
        input.begin_frame();
        glm::vec2 left = input.left_stick(), right = input.right_stick();
        // The tolerance is needed for the half-way case: 16384 / 32767 is slightly more than 0.5,
        // so the result is slightly more than 0.375.
        EXPECT_NEAR(left.x, c.expected.x, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(left.y, c.expected.y, 1e-4) << c.x << "," << c.y;
        // Both sticks got the same raw values and must go through the same mapping.
        EXPECT_EQ(left, right);
    }
}

TEST(SdlInput, TriggersAndButtons) {
    hw::Input input;
    hw::SdlInput sdl(input);
    sdl.handle(axis_event(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    sdl.handle(axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8192));
    sdl.handle(pad_button_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    sdl.handle(pad_button_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    sdl.handle(pad_button_event(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    input.begin_frame();
    EXPECT_FLOAT_EQ(input.left_trigger(), 1.0f);
    // 8192 / 32767 is about 0.25. Triggers are not stretched past a dead zone as the sticks are,
    // which would give (0.25 - 0.2) / 0.8, about 0.06.
    EXPECT_NEAR(input.right_trigger(), 0.25f, 1e-4);
    EXPECT_TRUE(input.gamepad_down_this_frame(GamepadButton::A));
    // Pressed and released before the frame began: both edges are reported although the button is
    // not held, so a quick tap is not lost.
    EXPECT_TRUE(input.gamepad_down_this_frame(GamepadButton::DpadLeft));
    EXPECT_TRUE(input.gamepad_up_this_frame(GamepadButton::DpadLeft));
    EXPECT_FALSE(input.gamepad_held(GamepadButton::DpadLeft));
    sdl.handle(pad_button_event(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    sdl.handle(pad_button_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    input.begin_frame();
    EXPECT_TRUE(input.gamepad_up_this_frame(GamepadButton::A));
    EXPECT_TRUE(input.gamepad_held(GamepadButton::Start));
    EXPECT_FALSE(input.any_key_down()) << "gamepad buttons are not keys";
}

TEST(SdlInput, UnopenableGamepadIsLoggedAndNotConnected) {
    // Created before the event is handled, so that it catches the warning.
    hw::log::Capture capture;
    hw::Input input;
    hw::SdlInput sdl(input);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event this is a device index, and there is no device 42 to open. In the removed
    // event below the same field is an instance id, and removing a pad that was never opened must
    // do no harm.
    added.cdevice.which = 42;
    sdl.handle(added);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 42;
    sdl.handle(removed);
    input.begin_frame();
    EXPECT_FALSE(input.gamepad_connected());
    EXPECT_FALSE(input.rumble(1, 1, 100));
    EXPECT_TRUE(capture.contains(hw::log::Level::Warning, "Gamepad could not be opened"));
}

TEST(SdlInput, WindowSizeAndTextInputSwitch) {
    // A real window needs a working video driver, and a machine without a display may have none.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << "no video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The block ends the life of both input objects while the window and the video subsystem
        // still exist. Destroying the window first would leave SdlInput with a dead pointer.
        hw::Input input;
        hw::SdlInput sdl(input);
        // SDL can start with text input already on once video is up, so by this point SdlInput
        // must have switched it off.
        EXPECT_FALSE(SDL_IsTextInputActive()) << "no input method until a field asks";
        sdl.set_window(window);
        // set_window reads the size itself, with no size event.
        EXPECT_EQ(input.screen_size(), glm::ivec2(320, 200));
        SDL_SetWindowSize(window, 400, 300);
        // Nothing here reads SDL's event queue, so the event for the new size is passed in by
        // hand.
        sdl.handle(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300));
        EXPECT_EQ(input.screen_size(), glm::ivec2(400, 300));

        // Reaches SDL at once, without a begin_frame in between.
        input.set_text_input(true);
        EXPECT_TRUE(SDL_IsTextInputActive());
        EXPECT_TRUE(input.text_input());
        input.set_text_input(false);
        EXPECT_FALSE(SDL_IsTextInputActive());
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
