#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/text_style.h"

namespace hw {

// The size a laid-out text takes, in canvas units.
struct TextMeasure {
    float width = 0;
    float height = 0;
    int line_count = 0;
};

// What the interface asks of the text module. Boxes and points are in canvas units with the
// origin at the box's top left and y going down.
class TextLayoutProvider {
public:
    virtual ~TextLayoutProvider() = default;
    // The laid-out size; box_width limits lines when style.wrap is set.
    virtual TextMeasure measure(std::string_view text, const UiTextStyle& style,
                                float box_width) = 0;
    // The index of the link (in order of appearance) under the point, or -1.
    virtual int link_at(std::string_view text, const UiTextStyle& style, glm::vec2 box_size,
                        glm::vec2 point) = 0;
    // The id text of the link with this index, or empty.
    virtual std::string link_id(std::string_view text, int index) = 0;
};

// A stand-in layout for tests and runs without fonts: every code point is half the font size
// wide, lines are one font size high, tags are skipped when rich text is on, wrapping breaks at
// spaces.
class FallbackTextLayout : public TextLayoutProvider {
public:
    TextMeasure measure(std::string_view text, const UiTextStyle& style, float box_width) override;
    int link_at(std::string_view text, const UiTextStyle& style, glm::vec2 box_size,
                glm::vec2 point) override;
    std::string link_id(std::string_view text, int index) override;
};

}  // namespace hw
