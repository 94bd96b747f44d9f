#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/input/input.h"

namespace hw {

// Drives an Input from test code as if devices had sent events: everything takes effect at the
// input's next begin_frame, in call order, together with any real events pushed meanwhile.
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input = Input::instance()) : input_(input) {}

    // Keys by name ("W", "Space", "Mouse0"...). An unknown name logs an error and returns false.
    bool press(std::string_view key_name);
    bool release(std::string_view key_name);
    // Press and release before the next frame: reads as down and up in that one frame.
    bool tap(std::string_view key_name);
    void type_text(std::string_view utf8);

    void move_mouse(glm::vec2 pixels);
    void press_mouse(int button = 0);
    void release_mouse(int button = 0);
    // Moves there, presses and releases.
    void click(glm::vec2 pixels, int button = 0);
    void scroll(glm::vec2 delta);

    // Fingers by any number the script likes; they get pointer ids like real fingers.
    void touch_down(int64_t finger, glm::vec2 pixels);
    void touch_move(int64_t finger, glm::vec2 pixels);
    void touch_up(int64_t finger, glm::vec2 pixels);

    void connect_gamepad(int id = 0);
    void disconnect_gamepad(int id = 0);
    // Raw stick deflection before the dead zone, x right and y up (forward).
    void set_left_stick(glm::vec2 deflection);
    void set_right_stick(glm::vec2 deflection);
    void set_triggers(float left, float right);
    void press_button(GamepadButton button);
    void release_button(GamepadButton button);

private:
    bool key(std::string_view key_name, bool down);

    Input& input_;
};

}  // namespace hw
