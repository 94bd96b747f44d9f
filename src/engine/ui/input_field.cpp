/*
 * Holds an editable text with a caret counted in characters, and mirrors it into a child Text and
 * a placeholder. Keys have an effect only between activate and deactivate. Edits go through
 * replace, which applies the length limit, clamps the caret and refreshes the children; its
 * callers then send on_value_changed where it is due. Losing the focus or being disabled ends the
 * edit just as Submit does.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8_edit.h"

namespace hw {
namespace {

Text* text_below(const GameObject& o, const std::string& name) {
    GameObject* child = name.empty() ? nullptr : o.find_descendant(name);
    return child ? child->get_component<Text>() : nullptr;
}

}  // namespace

Text* InputField::text_component() const {
    return text_below(game_object(), text_child);
}
Text* InputField::placeholder_component() const {
    return text_below(game_object(), placeholder_child);
}

void InputField::replace(std::string text, int caret) {
    if (character_limit > 0 && utf8_edit::length(text) > character_limit)
        text.resize(utf8_edit::offset_of(text, character_limit));
    text_ = std::move(text);
    // Has to follow the assignment, because the caret is clamped to the length of the new text.
    set_caret(caret);
    show();
}

void InputField::set_text_without_notify(std::string_view text) {
    replace(std::string(text), utf8_edit::length(text));
}

void InputField::set_text(std::string_view text) {
    std::string before = text_;
    set_text_without_notify(text);
    if (text_ == before) return;
    // Runs over a copy, so a callback may add or remove listeners.
    auto callbacks = on_value_changed;
    for (auto& cb : callbacks)
        if (cb) cb(text_);
}

void InputField::set_caret(int index) {
    caret_ = std::clamp(index, 0, utf8_edit::length(text_));
}

void InputField::activate() {
    if (!is_interactable()) return;
    focus();
    if (editing_) return;
    editing_ = true;
    // Kept so that Cancel can restore it.
    text_at_activation_ = text_;
    caret_ = utf8_edit::length(text_);
}

void InputField::deactivate() {
    if (!editing_) return;
    // Cleared before the callbacks run, so one that takes the focus away and gets back here
    // through on_blur does not send on_end_edit twice.
    editing_ = false;
    show();
    auto callbacks = on_end_edit;
    for (auto& cb : callbacks)
        if (cb) cb(text_);
}

void InputField::insert(std::string_view typed) {
    std::string clean = utf8_edit::sanitize_typed(typed);
    // Cuts the typed text rather than the end of the existing one: with a limit of 10 and 8
    // characters present, typing "abcd" inserts "ab".
    int room =
        character_limit > 0 ? character_limit - utf8_edit::length(text_) : utf8_edit::length(clean);
    if (room <= 0 || clean.empty()) return;
    clean.resize(utf8_edit::offset_of(clean, room));
    std::string next = text_;
    next.insert(utf8_edit::offset_of(next, caret_), clean);
    int caret = caret_ + utf8_edit::length(clean);
    std::string before = text_;
    replace(std::move(next), caret);
    if (text_ != before) {
        auto callbacks = on_value_changed;
        for (auto& cb : callbacks)
            if (cb) cb(text_);
    }
}

bool InputField::handle_key(const UiKeyPress& key) {
    if (!editing_) return false;
    auto erase = [&](int from) {
        // Backspace at the start passes -1 and Delete at the end passes the length; both change
        // nothing, yet the key still counts as handled.
        if (from < 0 || from >= utf8_edit::length(text_)) return;
        std::string next = text_;
        size_t a = utf8_edit::offset_of(next, from), b = utf8_edit::offset_of(next, from + 1);
        next.erase(a, b - a);
        replace(std::move(next), from);
        auto callbacks = on_value_changed;
        for (auto& cb : callbacks)
            if (cb) cb(text_);
    };
    switch (key.key) {
        case UiKey::Text:
            insert(key.text);
            return true;
        case UiKey::Backspace:
            erase(caret_ - 1);
            return true;
        case UiKey::Delete:
            erase(caret_);
            return true;
        case UiKey::Left:
            set_caret(caret_ - 1);
            return true;
        case UiKey::Right:
            set_caret(caret_ + 1);
            return true;
        case UiKey::Home:
            set_caret(0);
            return true;
        case UiKey::End:
            set_caret(utf8_edit::length(text_));
            return true;
        case UiKey::Submit:
            deactivate();
            return true;
        case UiKey::Cancel:
            // Sends on_value_changed if the text had changed, and on_end_edit then reports the
            // restored text.
            set_text(text_at_activation_);
            deactivate();
            return true;
        case UiKey::Up:
        case UiKey::Down:
        case UiKey::PageUp:
        case UiKey::PageDown:
            // Left to the event system, which moves the focus or scrolls a page.
            return false;
    }
    return false;
}

void InputField::on_pointer_click(const PointerEvent&) {
    activate();
}
void InputField::on_submit() {
    activate();
}
void InputField::on_blur() {
    deactivate();
}

void InputField::on_disable() {
    deactivate();
    Selectable::on_disable();
}

void InputField::show() {
    if (Text* t = text_component()) {
        t->text = text_;
        // Typed tags such as <b> are shown as they are.
        t->rich_text = false;
    }
    if (Text* p = placeholder_component()) p->game_object().set_active(text_.empty());
}

void InputField::late_update() {
    // Refreshes on each late update, so text written into the child from elsewhere is replaced by
    // the field's own.
    show();
    Selectable::late_update();
}

}  // namespace hw
