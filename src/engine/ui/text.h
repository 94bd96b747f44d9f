#pragma once
#include <string>
#include <string_view>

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
    // Without auto_size: shown at font_size when the text fits its rectangle there, else at the
    // largest whole size that fits, down to font_size * min_shrink (a translation longer than
    // the English text its widget was made for shrinks instead of spilling out).
    bool shrink_to_fit = false;
    float min_shrink = 0.5f;
    // When set, shrink_to_fit sizes for this text instead: a text typed out letter by letter
    // keeps the size its whole sentence needs.
    std::string size_for;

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
    bool fits_at(float size, glm::vec2 box, std::string_view shown, bool one_line_fits) const;
    float shrunk_size() const;

    // The last shrink_to_fit answer and what it was worked out from: texts are drawn every
    // frame and change rarely.
    struct ShrinkMemo {
        std::string text, font;
        glm::vec2 box{-1.0f};
        float font_size = -1.0f, min_shrink = -1.0f, line_spacing = -1.0f;
        bool wrap = false, rich_text = false;
        float size = 0.0f;
    };
    mutable ShrinkMemo shrink_memo_;
};

}  // namespace hw
