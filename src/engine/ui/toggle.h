#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/cloneable.h"
#include "engine/ui/selectable.h"

namespace hw {

// An on/off switch: a click or Enter flips it; the descendant named graphic_child shows while on.
class Toggle : public CloneableAs<Toggle, Selectable>, public PointerClickHandler {
public:
    std::string graphic_child = "Checkmark";
    std::vector<std::function<void(bool)>> on_value_changed;

    bool is_on() const { return is_on_; }
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on);

    void on_pointer_click(const PointerEvent& e) override;
    void on_submit() override;
    void late_update() override;

private:
    void show();
    bool is_on_ = false;
};

}  // namespace hw
