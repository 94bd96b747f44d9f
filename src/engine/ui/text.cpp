#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hw {

UiTextStyle Text::style() const {
    return style_at(resolved_font_size());
}

UiTextStyle Text::style_at(float size) const {
    UiTextStyle s;
    s.font = font;
    s.font_size = size;
    s.color = color * state_tint;
    s.alignment = alignment;
    s.wrap = wrap;
    s.rich_text = rich_text;
    s.outline_color = outline_color;
    s.outline_width = outline_width;
    s.line_spacing = line_spacing;
    return s;
}

TextMeasure Text::measure_at(float size, float box_width) const {
    return Ui::text_layout().measure(text, style_at(size), box_width);
}

float Text::resolved_font_size() const {
    if (!auto_size) return font_size;
    glm::vec2 box = placement_of(game_object()).local.size();
    int lo = static_cast<int>(std::ceil(min_size));
    int hi = static_cast<int>(std::floor(max_size));
    if (hi <= lo) return static_cast<float>(std::max(lo, 1));
    auto fits = [&](int size) {
        TextMeasure m = measure_at(static_cast<float>(size), box.x);
        return m.width <= box.x + 1e-3f && m.height <= box.y + 1e-3f;
    };
    // The largest size that fits; the smallest when none does.
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<float>(lo);
}

TextMeasure Text::measure() const {
    glm::vec2 box = placement_of(game_object()).local.size();
    return measure_at(resolved_font_size(), box.x);
}

int Text::link_at(glm::vec2 screen_point) const {
    UiPlacement p = placement_of(game_object());
    if (p.scale.x == 0.0f || p.scale.y == 0.0f) return -1;
    glm::vec2 local = (p.from_top_down(screen_point) - p.offset) / p.scale;
    // Box coordinates: from the top left, y down.
    glm::vec2 in_box{local.x - p.local.x, p.local.y + p.local.h - local.y};
    return Ui::text_layout().link_at(text, style(), p.local.size(), in_box);
}

std::string Text::link_id(int index) const {
    return Ui::text_layout().link_id(text, index);
}

float* Text::anim_property(std::string_view name) {
    if (name == "font_size") return &font_size;
    return Graphic::anim_property(name);
}

}  // namespace hw
