/*
 * Turns shapes into flat-shaded triangles. The primitives work out corner points and hand them to
 * polygon, the round ones by way of revolve; polygon sorts the corners and calls face, which
 * applies the transform, finds the normal and appends to the current part. Transform, colour, slot
 * and current part are read when a face is added, so they must be set before the shape they are
 * meant for. build then joins the parts and leaves the builder unchanged.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <numbers>

namespace hw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Expects a unit n. Crossing it with a parallel axis would give zero, and normalising that gives
// NaN, so n = (1, 0, 0) switches to (0, 1, 0) and returns (0, 0, 1).
glm::vec3 any_perpendicular(glm::vec3 n) {
    glm::vec3 a = std::fabs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(n, a));
}

}  // namespace

bool MeshData::valid() const {
    const size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n || colors.size() != n || slots.size() != n)
        return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    for (const SubMesh& s : sub_meshes)
        if (static_cast<size_t>(s.first_index) + s.index_count > indices.size()) return false;
    return true;
}

// One part exists even for a count of 0, so current_ = 0 is a valid index from the start.
MeshBuilder::MeshBuilder(int sub_mesh_count)
    : parts_(static_cast<size_t>(std::max(1, sub_mesh_count))) {}

// Out-of-range indices land on the nearest part: with 3 parts, -1 selects 0 and 7 selects 2. This
// keeps the unchecked parts_[current_] in face within bounds.
void MeshBuilder::set_sub_mesh(int index) {
    current_ = std::clamp(index, 0, static_cast<int>(parts_.size()) - 1);
}

void MeshBuilder::set_transform(const glm::mat4& transform) {
    transform_ = transform;
    // A negative determinant means the transform reflects space and turns counter-clockwise
    // corners clockwise; face reverses them to make up for it.
    mirrored_ = glm::determinant(glm::mat3(transform)) < 0.0f;
}

// Unlike in polygon, nothing is sorted here: the front is the side from which a, b, c run
// counter-clockwise.
void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                           glm::vec2 uc) {
    face({a, b, c}, {ua, ub, uc});
}

void MeshBuilder::face(std::vector<glm::vec3> points, std::vector<glm::vec2> uvs) {
    for (glm::vec3& q : points) q = glm::vec3(transform_ * glm::vec4(q, 1));
    if (mirrored_) {
        std::reverse(points.begin(), points.end());
        std::reverse(uvs.begin(), uvs.end());
    }
    // Newell's normal: exact for planar polygons, zero for degenerate ones (NaN fails too).
    glm::vec3 n(0.0f);
    for (size_t i = 0; i < points.size(); i++)
        n += glm::cross(points[i], points[(i + 1) % points.size()]);
    if (!(glm::length(n) > 1e-12f)) return;
    // Scaled to its largest component first: the squared length of a large face overflows.
    const float largest = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
    if (!std::isfinite(largest)) return;
    n /= largest;
    n /= glm::length(n);
    Part& p = parts_[static_cast<size_t>(current_)];
    const auto base = static_cast<uint32_t>(p.positions.size());
    // Corners are shared within the face (same normal), so the face costs one vertex each.
    for (size_t i = 0; i < points.size(); i++) {
        p.positions.push_back(points[i]);
        p.normals.push_back(n);
        p.uvs.push_back(uvs[i]);
        p.colors.push_back(color_);
        p.slots.push_back(slot_);
    }
    // A fan from corner 0, which only suits convex outlines: four corners give (0, 1, 2) and (0,
    // 2, 3).
    for (uint32_t i = 1; i + 1 < points.size(); i++) {
        const float area =
            glm::length(glm::cross(points[i] - points[0], points[i + 1] - points[0]));
        // Slivers, for instance from a repeated corner, lose their triangle but the vertices stay,
        // so a part can hold vertices that no index uses.
        if (!(area > 1e-12f)) continue;
        p.indices.insert(p.indices.end(), {base, base + i, base + i + 1});
    }
}

// Corners may come in any order, since they are sorted by angle around their average; this needs a
// convex outline. Fewer than three points, a differing uv count or a near-zero outward adds
// nothing.
void MeshBuilder::polygon(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs,
                          glm::vec3 outward) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    glm::vec3 centre(0);
    for (auto& q : points) centre += q;
    centre /= static_cast<float>(points.size());
    const float olen = glm::length(outward);
    if (!(olen > 1e-12f)) return;
    const glm::vec3 n = outward / olen;
    // u, v and n form a right-handed frame, so a growing angle runs counter-clockwise seen from
    // the tip of n. For n = (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0).
    const glm::vec3 u = any_perpendicular(n);
    const glm::vec3 v = glm::cross(n, u);
    // Order the corners counter-clockwise around the outward direction.
    std::vector<size_t> order(points.size());
    std::vector<float> angle(points.size());
    for (size_t i = 0; i < points.size(); i++) {
        glm::vec3 d = points[i] - centre;
        angle[i] = std::atan2(glm::dot(d, v), glm::dot(d, u));
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return angle[a] < angle[b]; });
    std::vector<glm::vec3> ordered;
    std::vector<glm::vec2> ordered_uvs;
    for (size_t i : order) {
        ordered.push_back(points[i]);
        ordered_uvs.push_back(uvs[i]);
    }
    face(std::move(ordered), std::move(ordered_uvs));
}

void MeshBuilder::box(glm::vec3 size) {
    rounded_box(size, 0.0f);
}

void MeshBuilder::rounded_box(glm::vec3 size, float bevel) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // Staying just below the smallest half extent keeps the sides from shrinking to a line; a box
    // with a zero extent gets no bevel.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    // Each corner contributes one point on each of its three faces; faces, edge bevels and
    // corner triangles are the convex polygons through those points.
    auto corner_point = [&](glm::vec3 s, int axis) {
        // s holds the corner's signs. For size (2, 2, 2) and bevel 0.25, corner (1, 1, 1) gives
        // (1, 0.75, 0.75) on axis 0 and (0.75, 1, 0.75) on axis 1.
        glm::vec3 p = s * (h - glm::vec3(b));
        p[axis] = s[axis] * h[axis];
        return p;
    };
    // Measured against the full extent, so a bevelled side stops short of the texture's border:
    // with h = 1, p[a] = 0.75 gives 0.875. A flat axis takes 0.5 to avoid dividing by zero.
    auto face_uv = [&](glm::vec3 p, int axis) {
        const int a = (axis + 1) % 3, c = (axis + 2) % 3;
        const float ua = h[a] > 0 ? p[a] / (2 * h[a]) + 0.5f : 0.5f;
        const float uc = h[c] > 0 ? p[c] / (2 * h[c]) + 0.5f : 0.5f;
        return glm::vec2(ua, 1.0f - uc);
    };
    for (int axis = 0; axis < 3; axis++) {
        for (float side : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> pts;
            std::vector<glm::vec2> uvs;
            // The order --, -+, +-, ++ zigzags across the side; polygon turns it into an outline.
            for (float s1 : {-1.0f, 1.0f})
                for (float s2 : {-1.0f, 1.0f}) {
                    glm::vec3 s;
                    s[axis] = side;
                    s[(axis + 1) % 3] = s1;
                    s[(axis + 2) % 3] = s2;
                    pts.push_back(corner_point(s, axis));
                    uvs.push_back(face_uv(pts.back(), axis));
                }
            glm::vec3 out(0);
            out[axis] = side;
            polygon(pts, uvs, out);
        }
    }
    if (b <= 0.0f) return;
    // Edge bevels: between the faces of axes a and c, along the third axis.
    for (int a = 0; a < 3; a++) {
        const int c = (a + 1) % 3, along = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f})
            for (float sc : {-1.0f, 1.0f}) {
                std::vector<glm::vec3> pts;
                for (float sl : {-1.0f, 1.0f}) {
                    glm::vec3 s;
                    s[a] = sa;
                    s[c] = sc;
                    s[along] = sl;
                    pts.push_back(corner_point(s, a));
                    pts.push_back(corner_point(s, c));
                }
                glm::vec3 out(0);
                out[a] = sa;
                out[c] = sc;
                polygon(pts, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, out);
            }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 s(sx, sy, sz);
                polygon({corner_point(s, 0), corner_point(s, 1), corner_point(s, 2)},
                        {{0, 0}, {1, 0}, {0, 1}}, s);
            }
}

void MeshBuilder::revolve(const std::vector<ProfilePoint>& profile, int segments, bool closed) {
    segments = std::clamp(segments, 3, 128);
    const size_t n = profile.size();
    if (n < 2) return;
    const size_t spans = closed ? n : n - 1;
    for (int s = 0; s < segments; s++) {
        const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        // The flat facet between a0 and a1 faces the angle halfway between them, so out is taken
        // there.
        const float am = (a0 + a1) * 0.5f;
        for (size_t i = 0; i < spans; i++) {
            const ProfilePoint p = profile[i], q = profile[(i + 1) % n];
            auto at = [](ProfilePoint pp, float a) {
                return glm::vec3(pp.r * std::cos(a), pp.y, pp.r * std::sin(a));
            };
            // Outward in the (r, y) plane is the profile direction turned clockwise.
            const float dr = q.r - p.r, dy = q.y - p.y;
            // An upright span, dr = 0 and dy > 0, points away from the axis, so the order of the
            // profile decides which side is the front. Coinciding points give a zero out, and
            // polygon drops the span.
            const glm::vec3 out(dy * std::cos(am), -dr, dy * std::sin(am));
            const float u0 = static_cast<float>(s) / segments,
                        u1 = static_cast<float>(s + 1) / segments;
            const float v0 = 1.0f - static_cast<float>(i) / spans,
                        v1 = 1.0f - static_cast<float>(i + 1) / spans;
            std::vector<glm::vec3> pts;
            std::vector<glm::vec2> uvs;
            pts.push_back(at(p, a0));
            uvs.push_back({u0, v0});
            // On the axis the points at a0 and a1 are the same, so one is kept and the quad
            // becomes a triangle. A span wholly on the axis has two points left and polygon
            // rejects it.
            if (p.r > 0) {
                pts.push_back(at(p, a1));
                uvs.push_back({u1, v0});
            }
            pts.push_back(at(q, a1));
            uvs.push_back({u1, v1});
            if (q.r > 0) {
                pts.push_back(at(q, a0));
                uvs.push_back({u0, v1});
            }
            polygon(pts, uvs, out);
        }
    }
    if (closed) return;
    // Flat caps where the profile ends away from the axis.
    for (bool top : {false, true}) {
        const ProfilePoint e = top ? profile.back() : profile.front();
        if (e.r <= 0) continue;
        std::vector<glm::vec3> pts;
        std::vector<glm::vec2> uvs;
        for (int s = 0; s < segments; s++) {
            const float a = 2 * kPi * s / segments;
            pts.push_back({e.r * std::cos(a), e.y, e.r * std::sin(a)});
            uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        polygon(pts, uvs, {0, top ? 1.0f : -1.0f, 0});
    }
}

void MeshBuilder::sphere(float radius, int segments, int rings) {
    rings = std::clamp(rings, 2, 64);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; i++) {
        const float t = -kPi / 2 + kPi * i / rings;
        // revolve compares radii with 0 to detect the axis, and the cosine of a rounded half pi is
        // not exactly 0, so the poles are set by hand.
        profile.push_back(
            {i == 0 || i == rings ? 0.0f : radius * std::cos(t), radius * std::sin(t)});
    }
    revolve(profile, segments, false);
}

void MeshBuilder::cylinder(float radius, float height, int segments) {
    revolve({{radius, -height / 2}, {radius, height / 2}}, segments, false);
}

void MeshBuilder::capsule(float radius, float height, int segments, int rings) {
    rings = std::clamp(rings, 1, 32);
    // Half the length of the straight wall. Radius 0.5 and height 2 give 0.5, putting the ends at
    // y = -1 and 1; a height below the diameter gives 0, which leaves a sphere.
    const float straight = std::max(0.0f, height - 2 * radius) / 2;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; i++) {  // bottom cap
        const float t = -kPi / 2 + (kPi / 2) * i / rings;
        profile.push_back({i == 0 ? 0.0f : radius * std::cos(t), -straight + radius * std::sin(t)});
    }
    for (int i = 0; i <= rings; i++) {  // top cap
        const float t = (kPi / 2) * i / rings;
        profile.push_back(
            {i == rings ? 0.0f : radius * std::cos(t), straight + radius * std::sin(t)});
    }
    revolve(profile, segments, false);
}

// The zero radius at the top makes the wall triangles and leaves only the base to be capped.
void MeshBuilder::cone(float radius, float height, int segments) {
    revolve({{radius, -height / 2}, {0.0f, height / 2}}, segments, false);
}

void MeshBuilder::quad(glm::vec2 size) {
    const float x = size.x / 2, y = size.y / 2;
    polygon({{x, y, 0}, {-x, y, 0}, {-x, -y, 0}, {x, -y, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
            {0, 0, 1});
}

void MeshBuilder::torus(float radius, float tube, int segments, int rings) {
    rings = std::clamp(rings, 3, 64);
    std::vector<ProfilePoint> profile;
    // Stops before the full turn, because a closed profile already joins its last point to the
    // first.
    for (int i = 0; i < rings; i++) {
        const float t = 2 * kPi * i / rings;
        profile.push_back({radius + tube * std::cos(t), tube * std::sin(t)});
    }
    revolve(profile, segments, true);
}

size_t MeshBuilder::vertex_count() const {
    size_t n = 0;
    for (const Part& p : parts_) n += p.positions.size();
    return n;
}

MeshData MeshBuilder::build() const {
    MeshData m;
    // Empty parts get a sub-mesh too, with index_count 0, so sub-mesh numbers match those given to
    // set_sub_mesh.
    for (const Part& p : parts_) {
        SubMesh sub;
        sub.first_index = static_cast<uint32_t>(m.indices.size());
        // Read before this part's vertices are appended: if earlier parts hold 24 vertices, index
        // 0 of this part becomes 24.
        const auto base = static_cast<uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), p.positions.begin(), p.positions.end());
        m.normals.insert(m.normals.end(), p.normals.begin(), p.normals.end());
        m.uvs.insert(m.uvs.end(), p.uvs.begin(), p.uvs.end());
        m.colors.insert(m.colors.end(), p.colors.begin(), p.colors.end());
        m.slots.insert(m.slots.end(), p.slots.begin(), p.slots.end());
        for (uint32_t i : p.indices) m.indices.push_back(base + i);
        sub.index_count = static_cast<uint32_t>(p.indices.size());
        m.sub_meshes.push_back(sub);
    }
    return m;
}

}  // namespace hw
