/*
 * Turns one frame of engine input into the pointers and key presses the interface reads. Pointers
 * are added first, the mouse and then touches; key presses follow in a fixed order of sources,
 * with typed text last. A key is pushed as many times as it was typed, a gamepad button once, and
 * each stick once per change of direction, judged against the direction remembered from the
 * previous call. It appends without clearing and updates that memory, so it suits one call per
 * frame on an empty frame.
 */
#include "engine/ui/ui_input_source.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui_input_frame.h"

namespace hw {
namespace {

constexpr float kStickPush = 0.6f;

void repeat(UiInputFrame& frame, UiKey key, int times) {
    for (int i = 0; i < times; i++) frame.keys.push_back({key, {}});
}

}  // namespace

void UiInputSource::fill(UiInputFrame& frame) {
    const Input& in = input_;
    // A mouse that never came over the window hovers nothing (headless runs have none).
    if (!in.mouse_as_touch() && in.mouse_seen()) {
        UiPointer mouse;
        mouse.id = -1;
        mouse.position = in.mouse_position();
        mouse.down = in.mouse_down_this_frame(0);
        mouse.held = in.mouse_held(0);
        mouse.up = in.mouse_up_this_frame(0);
        mouse.scroll = in.wheel_delta();
        frame.pointers.push_back(mouse);
    }
    for (const Pointer& p : in.pointers()) {
        // Without mouse-as-touch the block above speaks for the mouse, so a pointer made from it
        // would be listed twice.
        if (p.from_mouse && !in.mouse_as_touch()) continue;
        UiPointer touch;
        touch.id = p.id;
        touch.position = p.position;
        touch.down = p.pressed_this_frame;
        touch.up = p.released_this_frame;
        // A touch that begins and ends within one frame has down and up set but is not held.
        touch.held = !touch.up;
        frame.pointers.push_back(touch);
    }

    repeat(frame, UiKey::Up, in.typed_count(KeyCode::UpArrow));
    repeat(frame, UiKey::Down, in.typed_count(KeyCode::DownArrow));
    repeat(frame, UiKey::Left, in.typed_count(KeyCode::LeftArrow));
    repeat(frame, UiKey::Right, in.typed_count(KeyCode::RightArrow));
    if (in.gamepad_down_this_frame(GamepadButton::DpadUp)) repeat(frame, UiKey::Up, 1);
    if (in.gamepad_down_this_frame(GamepadButton::DpadDown)) repeat(frame, UiKey::Down, 1);
    if (in.gamepad_down_this_frame(GamepadButton::DpadLeft)) repeat(frame, UiKey::Left, 1);
    if (in.gamepad_down_this_frame(GamepadButton::DpadRight)) repeat(frame, UiKey::Right, 1);

    glm::vec2 stick = in.left_stick();
    int dir = -1;
    // The larger axis wins and a tie goes to vertical: (0.7, 0.7) gives 0, Up, and (-0.8, 0.6)
    // gives 2, Left. The number indexes kDirs below.
    if (std::abs(stick.x) >= kStickPush || std::abs(stick.y) >= kStickPush) {
        if (std::abs(stick.x) > std::abs(stick.y))
            dir = stick.x > 0 ? 3 : 2;
        else
            dir = stick.y > 0 ? 0 : 1;
    }
    // Rolling from right to up without centring gives a new press; letting go stores -1, so the
    // same push counts again.
    if (dir != -1 && dir != stick_dir_) {
        static constexpr UiKey kDirs[] = {UiKey::Up, UiKey::Down, UiKey::Left, UiKey::Right};
        repeat(frame, kDirs[dir], 1);
    }
    stick_dir_ = dir;

    repeat(frame, UiKey::PageUp, in.typed_count(KeyCode::PageUp));
    repeat(frame, UiKey::PageDown, in.typed_count(KeyCode::PageDown));
    const float right_y = in.right_stick().y;
    // A jump from 0.8 to -0.8 between two frames goes from 1 to -1 and pages down at once.
    const int page_dir = right_y >= kStickPush ? 1 : right_y <= -kStickPush ? -1 : 0;
    if (page_dir != 0 && page_dir != right_stick_dir_)
        repeat(frame, page_dir > 0 ? UiKey::PageUp : UiKey::PageDown, 1);
    right_stick_dir_ = page_dir;

    repeat(frame, UiKey::Submit,
           in.typed_count(KeyCode::Return) + in.typed_count(KeyCode::KeypadEnter));
    if (in.gamepad_down_this_frame(GamepadButton::A)) repeat(frame, UiKey::Submit, 1);
    repeat(frame, UiKey::Cancel, in.typed_count(KeyCode::Escape));
    if (in.gamepad_down_this_frame(GamepadButton::B)) repeat(frame, UiKey::Cancel, 1);
    repeat(frame, UiKey::Backspace, in.typed_count(KeyCode::Backspace));
    repeat(frame, UiKey::Delete, in.typed_count(KeyCode::Delete));
    repeat(frame, UiKey::Home, in.typed_count(KeyCode::Home));
    repeat(frame, UiKey::End, in.typed_count(KeyCode::End));
    if (!in.text_this_frame().empty())
        frame.keys.push_back(UiKeyPress::typed(in.text_this_frame()));
}

}  // namespace hw
