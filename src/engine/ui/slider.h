#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/cloneable.h"
#include "engine/ui/selectable.h"

namespace hw {

// A horizontal value picker, minimum at the left. Pressing or dragging on it sets the value from
// the pointer; Left and Right step it by a tenth of the range (1 with whole numbers) while
// focused. The descendant named fill_child stretches to the value, handle_child sits at it.
class Slider : public CloneableAs<Slider, Selectable>, public DragHandler {
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    std::string fill_child = "Fill";
    std::string handle_child = "Handle";
    std::vector<std::function<void(float)>> on_value_changed;

    float value() const { return value_; }
    void set_value(float v);
    void set_value_without_notify(float v);
    // 0 at the minimum, 1 at the maximum.
    float normalized_value() const;

    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    bool on_move(glm::vec2 dir) override;
    void late_update() override;

private:
    float clamp_value(float v) const;
    void set_from_pointer(glm::vec2 screen_point);
    void show();
    float value_ = 0.0f;
};

}  // namespace hw
