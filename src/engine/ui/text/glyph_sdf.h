#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

// Signed distance fields from glyph outlines flattened into line segments. Written here rather
// than taken from stb_truetype, whose field generator ignores the cubic curves of OpenType/CFF
// faces (Lobster, Bebas Neue, Comic Neue come out garbled).
namespace hw {

// A glyph's signed distance field: 0 outside, `on_edge` on the outline, rising inside.
struct SdfBitmap {
    int width = 0;
    int height = 0;
    glm::ivec2 offset{0};  // top-left pixel relative to the pen on the baseline
    std::vector<std::uint8_t> pixels;
};

struct OutlineSegment {
    glm::vec2 a;
    glm::vec2 b;
};

// Where the field of an outline lies and how large it is, as distance_field makes it, without
// working out a single distance (the pixels stay empty); width 0 when there is no field.
SdfBitmap field_frame(const std::vector<OutlineSegment>& outline, int padding);

// The field of closed contours given as segments in pixels (y down, origin at the pen), inside
// by the non-zero winding rule, `padding` pixels of field around the outline's box.
SdfBitmap distance_field(const std::vector<OutlineSegment>& outline, int padding,
                         std::uint8_t on_edge, float distance_scale);

}  // namespace hw
