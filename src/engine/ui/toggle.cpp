/*
 * Holds an on/off state, mirrors it in a child object's active flag and tells the callbacks about
 * changes.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace hw {

void Toggle::set_is_on_without_notify(bool on) {
    is_on_ = on;
    show();
}

void Toggle::set_is_on(bool on) {
    if (on == is_on_) return;
    set_is_on_without_notify(on);
    // Loops over a copy, so a callback may add or remove entries without invalidating the
    // iteration.
    auto callbacks = on_value_changed;
    for (auto& cb : callbacks)
        if (cb) cb(is_on_);
}

void Toggle::on_pointer_click(const PointerEvent&) {
    on_submit();
}

void Toggle::on_submit() {
    if (is_interactable()) set_is_on(!is_on_);
}

void Toggle::show() {
    if (GameObject* g =
            graphic_child.empty() ? nullptr : game_object().find_descendant(graphic_child))
        g->set_active(is_on_);
}

void Toggle::late_update() {
    show();
    Selectable::late_update();
}

}  // namespace hw
