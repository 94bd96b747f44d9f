/*
 * Merges the on-screen controls, key bindings and gamepad into one frame of input. Read settles
 * movement first and then asks each action's sources in turn, stopping at the first that answers.
 * Asking a button consumes its tap, so a second Read in the same frame would miss it.
 */
#include "game/level/player_input_reader.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/platform/player_prefs.h"
#include "game/level/key_binding_manager.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"

namespace {

bool Tapped(VirtualButton* button) {
    return button && button->ButtonPressed();
}

bool PadDown(hw::GamepadButton button) {
    return hw::Input::instance().gamepad_down_this_frame(button);
}

}  // namespace

// Most frames nobody touches a key (an autopilot never does): the bindings are not looked up.
bool PlayerInputReader::Held(const char* binding) {
    if (!hw::Input::instance().any_key_held() || !bindings || !bindings->GetBindingKey(binding))
        return false;
    if (TryEnableKeyBindings) TryEnableKeyBindings();
    return true;
}

bool PlayerInputReader::WentDown(const char* binding) {
    if (!hw::Input::instance().any_key_down() || !bindings || !bindings->GetBindingKeyDown(binding))
        return false;
    if (TryEnableKeyBindings) TryEnableKeyBindings();
    return true;
}

glm::vec2 PlayerInputReader::ReadMovement() {
    // PointerActive is asked, not the output, because the output also holds the movement mirrored
    // in below; reading that back would keep a released key alive.
    if (joystick && joystick->PointerActive())
        return {joystick->Horizontal(), joystick->Vertical()};
    glm::vec2 move = hw::Input::instance().left_stick();
    if (move == glm::vec2(0.0f)) {
        float x = Held("right") ? 1.0f : Held("left") ? -1.0f : 0.0f;
        float y = Held("forward") ? 1.0f : Held("back") ? -1.0f : 0.0f;
        move = {x, y};
        // Keys right and forward give (1, 1), length 1.41, scaled to (0.71, 0.71). With no key
        // held the length is 0 and must not be a divisor.
        float length = glm::length(move);
        move = length > 0.00001f ? move / length : glm::vec2(0.0f);
    }
    // A zero vector is mirrored too, which brings the knob back to the centre on release.
    if (joystick) joystick->SetKeyboardInput(move);
    return move;
}

PlayerInputFrame PlayerInputReader::Read() {
    PlayerInputFrame frame;
    frame.move = ReadMovement();
    bool collect = WentDown("collect") || Tapped(button_collect) || PadDown(hw::GamepadButton::A);
    frame.collect = collect && hw::PlayerPrefs::Instance().GetInt("auto_roll_collection") == 0;
    frame.punch = WentDown("punch") || Tapped(button_punch) || PadDown(hw::GamepadButton::X);
    frame.ram = WentDown("ram") || Tapped(button_ram) || PadDown(hw::GamepadButton::B);
    frame.throw_tp = WentDown("throw") || Tapped(button_throw_tp) || PadDown(hw::GamepadButton::Y);
    return frame;
}
