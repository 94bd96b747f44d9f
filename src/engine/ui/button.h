#pragma once
#include <functional>
#include <vector>

#include "engine/ui/cloneable.h"
#include "engine/ui/selectable.h"

namespace hw {

// A pressable widget: a click, or Enter while focused, runs its on_click callbacks in order.
class Button : public CloneableAs<Button, Selectable>, public PointerClickHandler {
public:
    std::vector<std::function<void()>> on_click;

    // What a click does; nothing while not interactable.
    void press();

    void on_pointer_click(const PointerEvent& e) override;
    void on_submit() override { press(); }
};

}  // namespace hw
