#pragma once
#include <string>

#include "engine/ui/cloneable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout_provider.h"
#include "engine/ui/text_style.h"

namespace hw {

// A rich-text label laid out in its rectangle by the interface's text layout.
class Text : public CloneableAs<Text, Graphic> {
public:
    std::string text;
    std::string font;
    float font_size = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;
    bool rich_text = true;
    glm::vec4 outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    float outline_width = 0.0f;
    float line_spacing = 1.0f;
    // Picks the largest whole size in [min_size, max_size] at which the text fits its rectangle.
    bool auto_size = false;
    float min_size = 10.0f;
    float max_size = 72.0f;

    // The style the text is laid out with: the font size resolved, colour times state tint.
    UiTextStyle style() const;
    float resolved_font_size() const;
    // The laid-out size in canvas units at the current rectangle width.
    TextMeasure measure() const;
    float rendered_width() const { return measure().width; }
    float rendered_height() const { return measure().height; }
    // The height the text needs at the current width (what a scroll view scrolls over).
    float preferred_height() const { return measure().height; }
    // The link under a screen point (pixels, top left, y down), or -1.
    int link_at(glm::vec2 screen_point) const;
    std::string link_id(int index) const;

    // Graphic's colours and "font_size".
    float* anim_property(std::string_view name) override;

private:
    UiTextStyle style_at(float size) const;
    TextMeasure measure_at(float size, float box_width) const;
};

}  // namespace hw
