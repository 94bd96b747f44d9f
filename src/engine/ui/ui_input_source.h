#pragma once

namespace hw {

class Input;
struct UiInputFrame;

// Fills the interface's frame from the engine's input: the mouse (always listed, so hover
// works), touches, navigation from arrows, the D-pad and the left stick, Enter or A to press,
// Escape or B to go back, Page Up / Page Down or the right stick to page a long text, and typed
// text.
class UiInputSource {
public:
    explicit UiInputSource(const Input& input) : input_(input) {}
    void fill(UiInputFrame& frame);

private:
    const Input& input_;
    // The stick navigates once per push past the threshold, like a key.
    int stick_dir_ = -1;
    int right_stick_dir_ = 0;
};

}  // namespace hw
