#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace hw {

// One pointer in a frame: the mouse (always listed while the window has it, held while a button
// is down) or a touch (listed from its down frame to its up frame). Pixels, top left, y down.
struct UiPointer {
    int id = 0;
    glm::vec2 position{0.0f};
    bool down = false;       // went down this frame
    bool held = false;       // is down now
    bool up = false;         // went up this frame
    glm::vec2 scroll{0.0f};  // wheel, positive y away from the user
};

enum class UiKey {
    Up,
    Down,
    Left,
    Right,
    Submit,
    Cancel,
    Backspace,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Text
};

// A key press of this frame, repeats included; Text carries typed UTF-8 text.
struct UiKeyPress {
    UiKey key = UiKey::Submit;
    std::string text;

    static UiKeyPress typed(std::string utf8) { return {UiKey::Text, std::move(utf8)}; }
};

// Everything the interface needs from the input of one frame, in the order it happened.
struct UiInputFrame {
    std::vector<UiPointer> pointers;
    std::vector<UiKeyPress> keys;
};

}  // namespace hw
