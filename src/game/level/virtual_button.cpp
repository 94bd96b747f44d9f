/*
 * Keeps a button's pending tap and its displayed look as two separate things: a tap only sets a
 * flag, while VirtualPush changes the look and a routine restores it.
 */
#include "game/level/virtual_button.h"

#include "game/level/key_binding_manager.h"

bool VirtualButton::ButtonPressed() {
    bool pressed = button_pressed;
    button_pressed = false;
    return pressed;
}

void VirtualButton::VirtualPush() {
    bg_sprite = spr_gui_button_pressed;
    icon_position = icon_start_pos + glm::vec2(0.0f, -4.0f);
    // With the old timer still running, a second push after 0.06 s would be released 0.04 s later
    // instead of after a full 0.1 s.
    if (delayed_release) stop_routine(delayed_release);
    delayed_release = start_routine(DelayedRelease());
}

hw::Routine VirtualButton::DelayedRelease() {
    co_await hw::wait_seconds(0.1);
    bg_sprite = spr_gui_button_released;
    icon_position = icon_start_pos;
    // Clears the handle so that the next push does not try to stop a finished routine.
    delayed_release = {};
}

void VirtualButton::SetKeyBinding(bool show_key_bindings, std::string_view bindingName) {
    showing_key_bindings = show_key_bindings;
    if (show_key_bindings) {
        icon_start_pos = {-4.0f, 4.0f};
        icon_size = {67.0f, 67.0f};
        std::string key = KeyBindingManager::Instance
                              ? KeyBindingManager::Instance->GetBindingString(bindingName)
                              : KeyBindingManager::UnboundText();
        keybinding_text = "[" + key + "]";
        keybinding_visible = true;
    } else {
        icon_start_pos = {0.0f, 1.93f};
        icon_size = {80.0f, 80.0f};
        keybinding_visible = false;
    }
}
