#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <optional>

namespace hw {

// An axis-aligned rectangle: x, y is the minimum corner. Screen rectangles are in pixels with the
// origin at the top left and y going down; rectangles in canvas and local units have y going up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + w, y + h}; }
    glm::vec2 size() const { return {w, h}; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    bool operator==(const Rect&) const = default;

    static Rect from_corners(glm::vec2 a, glm::vec2 b) {
        glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

// The overlap of two rectangles; empty overlaps have zero size.
inline Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

inline Rect intersect(const std::optional<Rect>& a, const Rect& b) {
    return a ? intersect(*a, b) : b;
}

}  // namespace hw
