/*
 * Turns a polyline into a ribbon of triangles facing the eye. It first filters the points, then
 * gives each one a left and a right edge point, and last joins neighbouring pairs into quads
 * appended to out.
 */
#include "engine/render/line_strip.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace hw {
namespace {

// A zero result means "no direction", which the callers test for.
glm::vec3 safe_normalize(glm::vec3 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

void build_line_strip(std::span<const glm::vec3> input, float width, glm::vec3 eye, glm::vec4 color,
                      std::vector<BillboardVertex>& out) {
    // Repeated points would give no direction; drop them.
    std::vector<glm::vec3> pts;
    for (const glm::vec3& p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        // Compares with the last point kept, so many tiny steps still add up to a new point.
        if (pts.empty() || glm::length(p - pts.back()) > 1e-5f) pts.push_back(p);
    }
    // Written as a negation so that a NaN width is refused too.
    if (pts.size() < 2 || !(width > 0.0f)) return;
    const float half = width * 0.5f;
    std::vector<glm::vec3> left(pts.size()), right(pts.size());
    std::vector<float> u(pts.size(), 0.0f);
    glm::vec3 last_side(1, 0, 0);
    for (size_t i = 0; i < pts.size(); i++) {
        const glm::vec3 in = i > 0 ? safe_normalize(pts[i] - pts[i - 1]) : glm::vec3(0.0f);
        const glm::vec3 outd =
            i + 1 < pts.size() ? safe_normalize(pts[i + 1] - pts[i]) : glm::vec3(0.0f);
        glm::vec3 tangent = safe_normalize(in + outd);
        // A line that doubles back, such as (1,0,0) then (-1,0,0), sums to zero, so the outgoing
        // direction is used.
        if (tangent == glm::vec3(0.0f)) tangent = outd != glm::vec3(0.0f) ? outd : in;
        glm::vec3 side = safe_normalize(glm::cross(tangent, eye - pts[i]));
        if (side == glm::vec3(0.0f)) side = last_side;  // seen end-on
        last_side = side;
        left[i] = pts[i] + side * half;
        right[i] = pts[i] - side * half;
        // With width 0.5, a segment 2 long adds 4 to u.
        if (i > 0) u[i] = u[i - 1] + glm::length(pts[i] - pts[i - 1]) / width;
    }
    for (size_t i = 0; i + 1 < pts.size(); i++) {
        const BillboardVertex a{left[i], {u[i], 0.0f}, color}, b{right[i], {u[i], 1.0f}, color};
        const BillboardVertex c{left[i + 1], {u[i + 1], 0.0f}, color},
            d{right[i + 1], {u[i + 1], 1.0f}, color};
        // Both triangles share the diagonal a to d, and the next segment reuses c and d as its
        // start, so bends leave no gap.
        out.insert(out.end(), {a, b, d, a, d, c});
    }
}

}  // namespace hw
