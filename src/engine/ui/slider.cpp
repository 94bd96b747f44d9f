/*
 * Converts between a value and a fraction of the range, for input in one direction and for the
 * fill and handle in the other. Pointer and key input both end in set_value, which clamps, moves
 * the children and then notifies. late_update repeats the layout, so changes to the public range
 * fields show without a call to a setter.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace hw {

// The limits are sorted first because std::clamp requires low <= high, while min_value may be the
// larger one.
float Slider::clamp_value(float v) const {
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    return whole_numbers ? std::nearbyint(v) : v;
}

void Slider::set_value_without_notify(float v) {
    value_ = clamp_value(v);
    show();
}

void Slider::set_value(float v) {
    float before = value_;
    set_value_without_notify(v);
    // Compared after clamping, so pushing past an end or dragging within one whole number notifies
    // nobody.
    if (value_ == before) return;
    // Looping over a copy lets a callback add or remove entries in on_value_changed without
    // invalidating the loop.
    auto callbacks = on_value_changed;
    for (auto& cb : callbacks)
        if (cb) cb(value_);
}

float Slider::normalized_value() const {
    return max_value == min_value ? 0.0f : (value_ - min_value) / (max_value - min_value);
}

void Slider::set_from_pointer(glm::vec2 screen_point) {
    if (!is_interactable()) return;
    auto* rt = game_object().get_component<RectTransform>();
    if (!rt) return;
    auto local = rt->screen_to_local(screen_point);
    Rect r = rt->rect();
    if (!local || r.w <= 0.0f) return;
    // r.x is the left edge measured from the pivot. For a width of 200 and a centred pivot it is
    // -100, so a local x of 50 gives 0.75, or 7.5 in a range of 0 to 10.
    float t = std::clamp((local->x - r.x) / r.w, 0.0f, 1.0f);
    set_value(min_value + (max_value - min_value) * t);
}

void Slider::on_pointer_down(const PointerEvent& e) {
    // The base call counts the press that on_pointer_up later takes back.
    Selectable::on_pointer_down(e);
    set_from_pointer(e.position);
}

void Slider::on_drag(const PointerEvent& e) {
    set_from_pointer(e.position);
}

bool Slider::on_move(glm::vec2 dir) {
    if (dir.x == 0.0f) return false;
    float step = whole_numbers ? 1.0f : (max_value - min_value) * 0.1f;
    set_value(value_ + (dir.x > 0.0f ? step : -step));
    return true;
}

void Slider::show() {
    // value_ is not clamped again when the range fields change, so the fraction can leave 0..1
    // here.
    float t = std::clamp(normalized_value(), 0.0f, 1.0f);
    auto rect_of = [&](const std::string& name) -> RectTransform* {
        GameObject* o = name.empty() ? nullptr : game_object().find_descendant(name);
        return o ? o->get_component<RectTransform>() : nullptr;
    };
    if (RectTransform* fill = rect_of(fill_child)) {
        fill->anchor_min = {0.0f, fill->anchor_min.y};
        fill->anchor_max = {t, fill->anchor_max.y};
    }
    if (RectTransform* handle = rect_of(handle_child)) {
        handle->anchor_min.x = t;
        handle->anchor_max.x = t;
    }
}

void Slider::late_update() {
    show();
    Selectable::late_update();
}

}  // namespace hw
