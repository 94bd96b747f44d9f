#include "engine/ui/button.h"

namespace hw {

void Button::press() {
    if (!is_interactable()) return;
    // A callback may change the list (a screen rebinding its buttons).
    auto callbacks = on_click;
    for (auto& cb : callbacks)
        if (cb) cb();
}

void Button::on_pointer_click(const PointerEvent&) {
    press();
}

}  // namespace hw
