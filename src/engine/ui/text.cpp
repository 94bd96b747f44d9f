/*
 * Settles the font size and hands it, with the style, to the shared text layout for measuring and
 * link hits. resolved_font_size picks the fixed, shrunk or automatic size, and style, measure and
 * link_at all go through it, so they agree on one size. Both fitting modes bisect over whole
 * sizes, which relies on every size below a fitting one fitting as well.
 */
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
    // The tint that a Selectable writes for its state is multiplied in here, so it colours the
    // text without changing color.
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

// The small tolerance keeps rounding in the measured size from rejecting text that exactly fills
// its box. one_line_fits waives the height test, but not the width test, for a single line.
bool Text::fits_at(float size, glm::vec2 box, std::string_view shown, bool one_line_fits) const {
    const TextMeasure m = Ui::text_layout().measure(shown, style_at(size), box.x);
    if (m.width > box.x + 1e-3f) return false;
    return m.height <= box.y + 1e-3f || (one_line_fits && m.line_count <= 1);
}

float Text::shrunk_size() const {
    const glm::vec2 box = placement_of(game_object()).local.size();
    // A non-empty size_for is measured in place of the text, so the size can follow a string other
    // than the one displayed.
    const std::string& shown = size_for.empty() ? text : size_for;
    ShrinkMemo& m = shrink_memo_;
    // The search may run the layout several times, so its result is reused while these inputs are
    // unchanged. A new field that affects the fit belongs both in this test and in the assignment
    // below.
    if (m.text == shown && m.font == font && m.box == box && m.font_size == font_size &&
        m.min_shrink == min_shrink && m.line_spacing == line_spacing && m.wrap == wrap &&
        m.rich_text == rich_text)
        return m.size;
    // The memo starts with the full font_size as its result, which is what the early return below
    // hands back.
    m = {shown, font, box, font_size, min_shrink, line_spacing, wrap, rich_text, font_size};
    // A single line taller than its box is how the widget was drawn for English; only a text
    // wider than its box, or wrapped onto more lines than fit, is shrunk.
    if (shown.empty() || fits_at(font_size, box, shown, true)) return m.size;
    // The largest whole size below font_size that fits; the smallest allowed when none does.
    int lo = std::max(1, static_cast<int>(std::ceil(font_size * min_shrink)));
    // With font_size 24 and min_shrink 0.5 the search covers 12 to 23. If 19 is the largest fit,
    // it tries 18 (fits), 21 (too big), 19 (fits) and 20 (too big), and ends at 19.
    int hi = static_cast<int>(std::ceil(font_size)) - 1;
    // With no range left to search, the size is taken without measuring and is at least 1.
    if (hi <= lo) return m.size = static_cast<float>(std::min(lo, std::max(hi, 1)));
    while (lo < hi) {
        // The middle is rounded up because lo = mid must make progress: with 12 and 13 left,
        // rounding down would try 12 forever.
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits_at(static_cast<float>(mid), box, shown, true))
            lo = mid;
        else
            hi = mid - 1;
    }
    return m.size = static_cast<float>(lo);
}

float Text::resolved_font_size() const {
    // auto_size takes precedence over shrink_to_fit and ignores font_size, so animating font_size
    // has no effect on the size in that mode.
    if (!auto_size) return shrink_to_fit ? shrunk_size() : font_size;
    glm::vec2 box = placement_of(game_object()).local.size();
    int lo = static_cast<int>(std::ceil(min_size));
    int hi = static_cast<int>(std::floor(max_size));
    if (hi <= lo) return static_cast<float>(std::max(lo, 1));
    // Unlike the shrinking mode, a single line must fit the box's height here too.
    auto fits = [&](int size) { return fits_at(static_cast<float>(size), box, text, false); };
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
    // A text scaled to nothing cannot be mapped back from the screen, so it reports no link.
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
