/*
 * Turns a flattened outline into a signed distance field, row by row. field_frame() fixes the box
 * and distance_field() starts from that same box, so a caller can reserve space before the pixels
 * exist. The size of a distance comes from the nearest segment, its sign from the winding number.
 */
#include "engine/ui/text/glyph_sdf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hw {
namespace {

float distance_squared(glm::vec2 p, const OutlineSegment& s) {
    const glm::vec2 d = s.b - s.a;
    const float len2 = d.x * d.x + d.y * d.y;
    float t = 0;
    // Clamping t keeps the nearest point between the segment's ends; a zero-length segment leaves
    // t at 0 and is measured as the point a.
    if (len2 > 0) t = std::clamp(((p.x - s.a.x) * d.x + (p.y - s.a.y) * d.y) / len2, 0.0f, 1.0f);
    const glm::vec2 q = s.a + d * t - p;
    return q.x * q.x + q.y * q.y;
}

struct Crossing {
    float x;
    int direction;
};

}  // namespace

SdfBitmap field_frame(const std::vector<OutlineSegment>& outline, int padding) {
    SdfBitmap out;
    if (outline.empty()) return out;
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const OutlineSegment& s : outline) {
        lo = {std::min({lo.x, s.a.x, s.b.x}), std::min({lo.y, s.a.y, s.b.y})};
        hi = {std::max({hi.x, s.a.x, s.b.x}), std::max({hi.y, s.a.y, s.b.y})};
    }
    // The negated test also refuses a NaN extent, for which the comparison is false, before the
    // conversions to int.
    if (!(hi.x - lo.x < 4096 && hi.y - lo.y < 4096)) return out;  // no glyph is this large
    // Rounds outward so the outline stays inside: x from 2.3 to 10.6 with padding 8 gives x0 = 2 -
    // 8 = -6 and width 11 + 8 + 6 = 25.
    const int x0 = static_cast<int>(std::floor(lo.x)) - padding;
    const int y0 = static_cast<int>(std::floor(lo.y)) - padding;
    out.width = static_cast<int>(std::ceil(hi.x)) + padding - x0;
    out.height = static_cast<int>(std::ceil(hi.y)) + padding - y0;
    out.offset = {x0, y0};
    return out;
}

SdfBitmap distance_field(const std::vector<OutlineSegment>& outline, int padding,
                         std::uint8_t on_edge, float distance_scale) {
    SdfBitmap out = field_frame(outline, padding);
    if (out.width == 0) return out;
    const int x0 = out.offset.x, y0 = out.offset.y;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);

    const float reach = static_cast<float>(padding) + 1;
    std::vector<Crossing> crossings;
    std::vector<const OutlineSegment*> near;
    for (int row = 0; row < out.height; row++) {
        const float y = static_cast<float>(y0 + row) + 0.5f;
        // Which segments can be within reach of this row, and where the row crosses the outline.
        crossings.clear();
        near.clear();
        for (const OutlineSegment& s : outline) {
            if (std::min(s.a.y, s.b.y) - reach <= y && std::max(s.a.y, s.b.y) + reach >= y)
                near.push_back(&s);
            // Half-open test: where the outline passes through a vertex lying exactly on the row,
            // it counts once. Horizontal segments never pass, so the division below is never by
            // zero.
            if ((s.a.y <= y) != (s.b.y <= y)) {
                const float t = (y - s.a.y) / (s.b.y - s.a.y);
                crossings.push_back({s.a.x + (s.b.x - s.a.x) * t, s.b.y > s.a.y ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        size_t next_crossing = 0;
        int winding = 0;
        for (int col = 0; col < out.width; col++) {
            const glm::vec2 p{static_cast<float>(x0 + col) + 0.5f, y};
            while (next_crossing < crossings.size() && crossings[next_crossing].x < p.x)
                winding += crossings[next_crossing++].direction;
            // Starts one pixel beyond the padding, so the segments skipped as out of reach could
            // not lower it. With padding 8, on_edge 128 and scale 16, a pixel with nothing near
            // gets 128 - 9 * 16 = -16, clamped to 0, outside, and 272, clamped to 255, inside.
            float best = reach * reach;
            for (const OutlineSegment* s : near) {
                if (std::min(s->a.x, s->b.x) - p.x > reach ||
                    p.x - std::max(s->a.x, s->b.x) > reach)
                    continue;
                best = std::min(best, distance_squared(p, *s));
            }
            const float d = std::sqrt(best) * (winding != 0 ? 1.0f : -1.0f);
            const float v = std::clamp(on_edge + d * distance_scale, 0.0f, 255.0f);
            out.pixels[static_cast<size_t>(row) * out.width + col] =
                static_cast<std::uint8_t>(std::lround(v));
        }
    }
    return out;
}

}  // namespace hw
