/*
 * Arithmetic on whole-pixel rectangles (x, y, width, height) used to limit drawing to parts of a
 * view. It merges changed areas into a few, rounds boxes outwards to pixels, and cuts covered
 * parts away. Results may take in more pixels than needed, but do not lose ones that are.
 */
#include "engine/render/screen_rects.h"

#include <cmath>
#include <glm/common.hpp>

namespace hw {
namespace {

// Sharing only an edge or a corner counts: x 0 with width 10 touches x 10.
bool touch(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x <= b.x + b.z && b.x <= a.x + a.z && a.y <= b.y + b.w && b.y <= a.y + a.w;
}

glm::ivec4 join(const glm::ivec4& a, const glm::ivec4& b) {
    const glm::ivec2 lo = glm::min(glm::ivec2(a.x, a.y), glm::ivec2(b.x, b.y));
    const glm::ivec2 hi =
        glm::max(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
    return {lo, hi - lo};
}

}  // namespace

// Afterwards no two rectangles touch. The search restarts after each join, because the grown
// rectangle may reach one already passed; each join removes a rectangle, so it ends.
void merge_rects(std::vector<glm::ivec4>& rects) {
    constexpr size_t kMostRects = 4;
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; i++)
            for (size_t j = i + 1; j < rects.size() && !joined; j++)
                if (touch(rects[i], rects[j])) {
                    rects[i] = join(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    // Too many separate areas become one box around them all.
    if (rects.size() > kMostRects) {
        for (size_t i = 1; i < rects.size(); i++) rects[0] = join(rects[0], rects[i]);
        rects.erase(rects.begin() + 1, rects.end());
    }
}

// Overlapping pixels count once per rectangle.
long rects_area(const std::vector<glm::ivec4>& rects) {
    long a = 0;
    for (const glm::ivec4& r : rects) a += static_cast<long>(r.z) * r.w;
    return a;
}

// `box` holds two corners. From 10.3 to 20.2 becomes 9 to 22, cut to `size`; nothing left gives no
// rectangle.
std::optional<glm::ivec4> pixels_round(glm::vec4 box, glm::ivec2 size) {
    const glm::ivec2 lo(glm::max(glm::floor(glm::vec2(box.x, box.y)) - 1.0f, glm::vec2(0)));
    const glm::ivec2 hi(glm::min(glm::ceil(glm::vec2(box.z, box.w)) + 1.0f, glm::vec2(size)));
    if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
    return glm::ivec4(lo, hi - lo);
}

// Box (0, 0, 100, 100) under cover (0, 0, 100, 30) leaves (0, 30, 100, 70). Covers that span
// neither direction are ignored.
std::optional<glm::ivec4> uncovered(glm::ivec4 box, const std::vector<glm::ivec4>& covered) {
    for (const glm::ivec4& c : covered) {
        const bool across = c.x <= box.x && c.x + c.z >= box.x + box.z;
        const bool down = c.y <= box.y && c.y + c.w >= box.y + box.w;
        if (across && down) return std::nullopt;
        // A cover spanning the box one way cuts it short the other way.
        if (across) {
            if (c.y <= box.y && c.y + c.w > box.y) {
                // The size shrinks first, as it needs the old position.
                box.w -= c.y + c.w - box.y;
                box.y = c.y + c.w;
            } else if (c.y < box.y + box.w && c.y + c.w >= box.y + box.w) {
                box.w = c.y - box.y;
            }
        } else if (down) {
            if (c.x <= box.x && c.x + c.z > box.x) {
                box.z -= c.x + c.z - box.x;
                box.x = c.x + c.z;
            } else if (c.x < box.x + box.z && c.x + c.z >= box.x + box.z) {
                box.z = c.x - box.x;
            }
        }
    }
    return box;
}

// Up to four bands that do not overlap: size 100 x 80 with hole (20, 10, 30, 40) gives full-width
// bands 10 and 30 high, and sides 20 and 50 wide.
std::vector<glm::ivec4> around(glm::ivec2 size, const glm::ivec4& hole) {
    const glm::ivec2 lo = glm::clamp(glm::ivec2(hole.x, hole.y), glm::ivec2(0), size);
    const glm::ivec2 hi = glm::clamp(glm::ivec2(hole.x + hole.z, hole.y + hole.w), lo, size);
    std::vector<glm::ivec4> out;
    for (const glm::ivec4& b :
         {glm::ivec4(0, 0, size.x, lo.y), glm::ivec4(0, hi.y, size.x, size.y - hi.y),
          glm::ivec4(0, lo.y, lo.x, hi.y - lo.y),
          glm::ivec4(hi.x, lo.y, size.x - hi.x, hi.y - lo.y)})
        if (b.z > 0 && b.w > 0) out.push_back(b);
    return out;
}

}  // namespace hw
