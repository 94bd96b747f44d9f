#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/cloneable.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_input_frame.h"

namespace hw {

class Text;

// A one-line text entry. Its text shows in the descendant Text named text_child (plain text, no
// markup), the descendant named placeholder_child shows while the text is empty. A click or Enter
// starts editing; while editing, typed text goes in at the caret and Backspace, Delete, Left,
// Right, Home and End edit and move it. Enter ends the edit; Escape ends it too and restores the
// text it started with. The caret and the limit count code points.
class InputField : public CloneableAs<InputField, Selectable>, public PointerClickHandler {
public:
    std::string text_child = "Text";
    std::string placeholder_child = "Placeholder";
    // Most code points the text may hold; 0: no limit.
    int character_limit = 0;
    std::vector<std::function<void(const std::string&)>> on_value_changed;
    std::vector<std::function<void(const std::string&)>> on_end_edit;

    const std::string& text() const { return text_; }
    void set_text(std::string_view text);
    // Sets the text without calling on_value_changed.
    void set_text_without_notify(std::string_view text);
    // Code point index of the caret, 0..length.
    int caret() const { return caret_; }
    void set_caret(int code_point_index);

    bool is_editing() const { return editing_; }
    // Focuses the field and starts editing (the on-screen keyboard opens).
    void activate();
    // Ends editing and calls on_end_edit.
    void deactivate();
    // One key of the frame while editing; false when the field has no use for it.
    bool handle_key(const UiKeyPress& key);

    Text* text_component() const;
    Text* placeholder_component() const;

    void on_pointer_click(const PointerEvent& e) override;
    void on_submit() override;
    void on_blur() override;
    void on_disable() override;
    void late_update() override;

private:
    void replace(std::string text, int caret);
    void insert(std::string_view typed);
    void show();

    std::string text_;
    std::string text_at_activation_;
    int caret_ = 0;
    bool editing_ = false;
};

}  // namespace hw
