#pragma once
#include <functional>
#include <glm/vec2.hpp>

class KeyBindingManager;
class VirtualButton;
class VirtualJoystick;

// What the player asked for in one frame.
struct PlayerInputFrame {
    glm::vec2 move{0.0f};  // h_input (x, right) and v_input (y, forward); length at most 1
    bool collect = false;  // already false while automatic roll collection is on
    bool punch = false;
    bool ram = false;
    bool throw_tp = false;
};

// Turns the on-screen stick and buttons, the key bindings and a gamepad into the player's input,
// once per frame while the level runs. The caller acts on each trigger and then calls the
// matching button's VirtualPush, so the button also shows key and gamepad presses.
//
// Movement: a held on-screen stick gives its output; else a gamepad's left stick deflected past
// its dead zone gives its (analog) deflection; else the bound keys give a unit vector ("right"
// before "left", "forward" before "back"). Stick and key movement are mirrored into the on-screen
// stick. The movement keys are not asked while either stick decides.
// Actions, in the order collect, punch, ram, throw: the binding's went-down query, then the
// on-screen button's tap (not read when the key already answered), then the gamepad's face
// button (A collect, X punch, B ram, Y throw). Collect needs preference "auto_roll_collection" 0.
// Every binding query that answers yes calls the key-bindings-used callback (the level
// controller's TryEnableKeyBindings); gamepad input never does, as key labels do not describe it.
//
// Any of the parts may be missing (null): it then never answers yes.
class PlayerInputReader {
public:
    VirtualJoystick* joystick = nullptr;
    KeyBindingManager* bindings = nullptr;
    VirtualButton* button_collect = nullptr;
    VirtualButton* button_punch = nullptr;
    VirtualButton* button_ram = nullptr;
    VirtualButton* button_throw_tp = nullptr;
    std::function<void()> TryEnableKeyBindings;

    PlayerInputFrame Read();

private:
    bool Held(const char* binding);
    bool WentDown(const char* binding);
    glm::vec2 ReadMovement();
};
