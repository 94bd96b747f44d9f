#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

// One on-screen action button. A tap is kept until the level controller reads it (each tap is
// reported once, and two taps between two reads are one press); the button shows a short pressed
// look whenever its action runs, whether it came from a tap or from a key.
// TouchControlsView shows the fields below on the button's canvas widgets and forwards the
// widget's clicks to OnButtonClicked.
class VirtualButton : public hw::ComponentOf<VirtualButton> {
public:
    std::string spr_gui_button_pressed;
    std::string spr_gui_button_released;

    // What the widgets show.
    std::string bg_sprite;
    glm::vec2 icon_position{0.0f, 1.93f};
    glm::vec2 icon_size{80.0f, 80.0f};
    std::string keybinding_text;
    bool keybinding_visible = false;

    // The icon's rest position; a push shows it 4 units lower.
    glm::vec2 icon_start_pos{0.0f, 1.93f};
    bool showing_key_bindings = false;
    // The running release timer, if any.
    hw::RoutineHandle delayed_release;
    // A tap arrived and was not yet read.
    bool button_pressed = false;

    void OnButtonClicked() { button_pressed = true; }
    // Reads and clears the pending tap.
    bool ButtonPressed();

    // Shows the pressed look and (re)starts the 0.1 s release timer.
    void VirtualPush();
    // Key label on: smaller icon moved aside and "[" + key name + "]"; off: full-size icon.
    // The new rest position shows at the next push or release.
    void SetKeyBinding(bool show_key_bindings, std::string_view bindingName);

private:
    hw::Routine DelayedRelease();
};
