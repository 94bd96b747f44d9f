/*
 * Turns pointer positions into a knob offset and an output vector. A held pointer owns both;
 * otherwise SetKeyboardInput sets them. Init must run after the sizes are filled in and before the
 * first drag, since the range it computes is the divisor of the output.
 */
#include "game/level/virtual_joystick.h"

#include <glm/geometric.hpp>

void VirtualJoystick::Init() {
    if (joystickRange > 0.0f || !joystickBackground || !joystickKnob) return;
    // A base 200 wide with a knob 80 wide gives 100 - 40 = 60, where the knob's edge just touches
    // the base's edge.
    joystickRange = joystickBackground->size.x / 2.0f - joystickKnob->size.x / 2.0f;
}

void VirtualJoystick::OnPointerDown(glm::vec2 screen_position) {
    _pointerActive = true;
    OnDrag(screen_position);
}

void VirtualJoystick::OnDrag(glm::vec2 screen_position) {
    std::optional<glm::vec2> local = ScreenToLocal(screen_position);
    // Off screen, the knob and output stay as they were.
    if (!local) return;
    // Without a range the stick cannot be deflected (and the output would divide by zero).
    if (joystickRange <= 0.0f) {
        _inputVector = glm::vec2(0.0f);
        PlaceKnob(glm::vec2(0.0f));
        return;
    }
    glm::vec2 point = *local;
    float distance = glm::length(point);
    // With range 60, the point (90, 120) at distance 150 becomes (36, 48), an output of (0.6,
    // 0.8).
    if (distance > joystickRange) point = point / distance * joystickRange;
    PlaceKnob(point);
    _inputVector = point / joystickRange;
}

void VirtualJoystick::OnPointerUp(glm::vec2) {
    _pointerActive = false;
    _inputVector = glm::vec2(0.0f);
    PlaceKnob(glm::vec2(0.0f));
}

void VirtualJoystick::SetKeyboardInput(glm::vec2 v) {
    if (_pointerActive) return;
    float length = glm::length(v);
    if (length > 1.0f) v /= length;
    _inputVector = v;
    PlaceKnob(v * joystickRange);
}

std::optional<glm::vec2> VirtualJoystick::ScreenToLocal(glm::vec2 screen_position) const {
    if (!joystickBackground || joystickBackground->screen_scale <= 0.0f) return std::nullopt;
    return (screen_position - joystickBackground->screen_center) / joystickBackground->screen_scale;
}

void VirtualJoystick::PlaceKnob(glm::vec2 local) {
    if (joystickKnob) joystickKnob->anchored_position = local;
}
