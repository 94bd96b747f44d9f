#pragma once
#include <glm/glm.hpp>
#include <string>

namespace hw {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

// 0 left / top, 0.5 centre, 1 right / bottom.
float horizontal_fraction(TextAlignment a);
float vertical_fraction(TextAlignment a);

// How a Text widget's string is to be laid out and drawn. Sizes are in canvas units.
struct UiTextStyle {
    std::string font;
    float font_size = 36.0f;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::TopLeft;
    // Breaks lines at the box width; otherwise lines only break at line breaks.
    bool wrap = true;
    // Tags (<color>, <b>, <i>, <u>, <link>, <sprite>) are markup; otherwise shown as typed.
    bool rich_text = true;
    glm::vec4 outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    float outline_width = 0.0f;
    // Line advance as a multiple of the font's line height.
    float line_spacing = 1.0f;

    bool operator==(const UiTextStyle&) const = default;
};

}  // namespace hw
