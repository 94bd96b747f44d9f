/*
 * Turns script calls into the same push calls on an Input that device events make, so code reading
 * that Input sees scripted and real input alike. Keys go from name to code through one private
 * helper; mouse, text, finger and gamepad calls pass on directly. The class holds no state beyond
 * the Input reference, so the Input must outlive it and the script must pair its own presses and
 * releases.
 */
#include "engine/input/scripted_input.h"

#include <string>

#include "engine/core/log.h"

namespace hw {
namespace {

// Scripted fingers come from their own touch device so they never meet real ones.
constexpr int64_t kScriptDevice = -2;

}  // namespace

// Shared path for press, release and tap. An unknown name pushes nothing, so a false result means
// the input is unchanged.
bool ScriptedInput::key(std::string_view key_name, bool down) {
    auto key = key_from_name(key_name);
    if (!key) {
        log::error("Scripted input: unknown key name '" + std::string(key_name) + "'");
        return false;
    }
    input_.push_key(*key, down);
    return true;
}

bool ScriptedInput::press(std::string_view key_name) {
    return key(key_name, true);
}

bool ScriptedInput::release(std::string_view key_name) {
    return key(key_name, false);
}

bool ScriptedInput::tap(std::string_view key_name) {
    // The && stops after a failed press, so an unknown name is logged once rather than twice.
    return key(key_name, true) && key(key_name, false);
}

void ScriptedInput::type_text(std::string_view utf8) {
    input_.push_text(utf8);
}

void ScriptedInput::move_mouse(glm::vec2 pixels) {
    input_.push_mouse_move(pixels);
}

void ScriptedInput::press_mouse(int button) {
    input_.push_mouse_button(button, true);
}

void ScriptedInput::release_mouse(int button) {
    input_.push_mouse_button(button, false);
}

// The move goes first so that the press and release land at the new position.
void ScriptedInput::click(glm::vec2 pixels, int button) {
    move_mouse(pixels);
    press_mouse(button);
    release_mouse(button);
}

void ScriptedInput::scroll(glm::vec2 delta) {
    input_.push_wheel(delta);
}

void ScriptedInput::touch_down(int64_t finger, glm::vec2 pixels) {
    input_.push_finger(FingerAction::Down, kScriptDevice, finger, pixels);
}

void ScriptedInput::touch_move(int64_t finger, glm::vec2 pixels) {
    input_.push_finger(FingerAction::Move, kScriptDevice, finger, pixels);
}

void ScriptedInput::touch_up(int64_t finger, glm::vec2 pixels) {
    input_.push_finger(FingerAction::Up, kScriptDevice, finger, pixels);
}

void ScriptedInput::connect_gamepad(int id) {
    input_.push_gamepad_connected(id);
}

void ScriptedInput::disconnect_gamepad(int id) {
    input_.push_gamepad_disconnected(id);
}

// Scripts give y as up, while game controllers report up as negative, so y is negated: (0, 1) is
// pushed as LeftY -1. No pad id is passed along.
void ScriptedInput::set_left_stick(glm::vec2 deflection) {
    input_.push_gamepad_axis(GamepadAxis::LeftX, deflection.x);
    input_.push_gamepad_axis(GamepadAxis::LeftY, -deflection.y);
}

void ScriptedInput::set_right_stick(glm::vec2 deflection) {
    input_.push_gamepad_axis(GamepadAxis::RightX, deflection.x);
    input_.push_gamepad_axis(GamepadAxis::RightY, -deflection.y);
}

// Triggers have no direction to flip, so both values are pushed unchanged.
void ScriptedInput::set_triggers(float left, float right) {
    input_.push_gamepad_axis(GamepadAxis::TriggerLeft, left);
    input_.push_gamepad_axis(GamepadAxis::TriggerRight, right);
}

void ScriptedInput::press_button(GamepadButton button) {
    input_.push_gamepad_button(button, true);
}

void ScriptedInput::release_button(GamepadButton button) {
    input_.push_gamepad_button(button, false);
}

}  // namespace hw
