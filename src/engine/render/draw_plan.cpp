#include "engine/render/draw_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hw {
namespace {

uint64_t mix_hash(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t float_bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Per-batch (not per-instance) part of a material: what must match for draws to share a call.
uint64_t batch_hash(const Material& m) {
    uint64_t h = reinterpret_cast<uintptr_t>(&m.shader());
    const auto& props = m.shader().properties;
    for (size_t i = 0; i < props.size(); i++) {
        if (props[i].instance_slot >= 0) continue;
        if (props[i].type == PropertyType::Texture) {
            h = mix_hash(h, reinterpret_cast<uintptr_t>(m.textures()[i].get()));
        } else {
            const glm::vec4& v = m.values()[i];
            for (int k = 0; k < 4; k++) h = mix_hash(h, float_bits(v[k]));
        }
    }
    return h;
}

bool same_batch_properties(const Material& a, const Material& b) {
    if (&a == &b) return true;
    if (&a.shader() != &b.shader()) return false;
    const auto& props = a.shader().properties;
    for (size_t i = 0; i < props.size(); i++) {
        if (props[i].instance_slot >= 0) continue;
        if (props[i].type == PropertyType::Texture ? a.textures()[i] != b.textures()[i]
                                                   : a.values()[i] != b.values()[i])
            return false;
    }
    return true;
}

bool same_batch(const PlannedDraw& a, const PlannedDraw& b) {
    return a.key == b.key && a.item->mesh == b.item->mesh && a.item->sub_mesh == b.item->sub_mesh &&
           a.mirrored == b.mirrored && a.transparent == b.transparent &&
           same_batch_properties(*a.item->material, *b.item->material);
}

}  // namespace

bool DrawPlan::build(const Camera& camera, const RenderList& list, glm::ivec2 target_size) {
    draws_.clear();
    batches_.clear();
    depth_fills_.clear();
    lines_.clear();
    particles_.clear();
    const glm::vec4 r = camera.viewport;
    const int vx = static_cast<int>(std::lround(r.x * target_size.x));
    const int vw = static_cast<int>(std::lround(r.z * target_size.x));
    const int vh = static_cast<int>(std::lround(r.w * target_size.y));
    const int vy = target_size.y - static_cast<int>(std::lround(r.y * target_size.y)) - vh;
    viewport_ = {vx, vy, vw, vh};
    target_height_ = target_size.y;
    if (vw <= 0 || vh <= 0) return false;

    view_proj_ = camera.projection_matrix(static_cast<float>(vw) / static_cast<float>(vh)) *
                 camera.view_matrix();
    // View frustum planes (inside: dot(plane, (p, 1)) >= 0), from the rows of the matrix.
    const glm::mat4 t = glm::transpose(view_proj_);
    for (int i = 0; i < 3; i++) {
        planes_[2 * i] = t[3] + t[i];
        planes_[2 * i + 1] = t[3] - t[i];
    }

    for (const glm::ivec4& c : list.covered) {
        const glm::ivec2 lo =
            glm::max(glm::ivec2(c.x, target_size.y - c.y - c.w), glm::ivec2(vx, vy));
        const glm::ivec2 hi =
            glm::min(glm::ivec2(c.x + c.z, target_size.y - c.y), glm::ivec2(vx + vw, vy + vh));
        if (hi.x > lo.x && hi.y > lo.y) depth_fills_.push_back({lo, hi - lo});
    }

    const glm::vec3 eye = camera.position;
    const glm::vec3 fwd = camera.forward();
    for (const DrawItem& item : list.draws) {
        if (!item.mesh || !item.material || !camera.sees_layer(item.layer)) continue;
        if (!visible(item, list)) continue;
        if (item.sub_mesh < 0 || item.sub_mesh >= item.mesh->sub_mesh_count()) continue;
        if (item.mesh->data().sub_meshes[static_cast<size_t>(item.sub_mesh)].index_count == 0)
            continue;
        uint64_t key = batch_hash(*item.material);
        key = mix_hash(key, item.mesh->id());
        key = mix_hash(key, static_cast<uint64_t>(item.sub_mesh));
        const bool mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
        key = mix_hash(key, mirrored);
        PlannedDraw d;
        d.item = &item;
        d.key = key;
        d.mirrored = mirrored;
        d.transparent = item.material->shader().blend == BlendMode::Alpha;
        // Opaque parts go by their own middle, so that of two parts of one object the one in
        // front (a floor tile's face over the grout slab under it) is drawn first and hides
        // the other from shading; transparent objects are sorted whole.
        const glm::vec3 at =
            d.transparent ? glm::vec3(item.world[3])
                          : glm::vec3(item.world *
                                      glm::vec4(item.mesh->sub_mesh_centre(item.sub_mesh), 1.0f));
        d.depth = glm::dot(at - eye, fwd);
        draws_.push_back(d);
    }
    sort();
    batch();

    for (const LineItem& line : list.lines)
        if (line.material && camera.sees_layer(line.layer)) lines_.push_back(&line);
    for (const ParticleItem& item : list.particles)
        if (item.system && item.material && camera.sees_layer(item.layer))
            particles_.push_back(&item);
    return true;
}

bool DrawPlan::visible(const DrawItem& item, const RenderList& list) const {
    const glm::mat3 m(item.world);
    const float scale =
        std::sqrt(std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
    const glm::vec4 c = item.world * glm::vec4(item.mesh->bounds_centre(), 1.0f);
    const float r = item.mesh->bounds_radius() * scale;
    for (const glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f && glm::dot(p, c) < -r * len) return false;
    }
    return list.covered.empty() || !hidden_by_interface(glm::vec3(c), r, list.covered);
}

// Whether a sphere's screen box lies inside one covered rectangle. The box is that of the
// sphere's enclosing cube's corners, which holds the sphere's outline at any angle.
bool DrawPlan::hidden_by_interface(glm::vec3 centre, float radius,
                                   std::span<const glm::ivec4> covered) const {
    const float vx = static_cast<float>(viewport_.x), vy = static_cast<float>(viewport_.y);
    const float vw = static_cast<float>(viewport_.z), vh = static_cast<float>(viewport_.w);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int k = 0; k < 8; k++) {
        const glm::vec3 corner =
            centre + radius * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const glm::vec4 clip = view_proj_ * glm::vec4(corner, 1.0f);
        if (clip.w <= 1e-4f) return false;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 px(
            vx + (ndc.x * 0.5f + 0.5f) * vw,
            (static_cast<float>(target_height_) - vy - vh) + (0.5f - ndc.y * 0.5f) * vh);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    return std::any_of(covered.begin(), covered.end(), [&](const glm::ivec4& c) {
        return lo.x >= c.x && lo.y >= c.y && hi.x <= c.x + c.z && hi.y <= c.y + c.w;
    });
}

void DrawPlan::sort() {
    const auto split = std::stable_partition(draws_.begin(), draws_.end(),
                                             [](const PlannedDraw& d) { return !d.transparent; });
    nearest_.clear();
    for (auto it = draws_.begin(); it != split; ++it) {
        auto [slot, added] = nearest_.try_emplace(it->key, it->depth);
        if (!added) slot->second = std::min(slot->second, it->depth);
    }
    for (auto it = draws_.begin(); it != split; ++it) it->group_depth = nearest_[it->key];
    std::stable_sort(draws_.begin(), split, [](const PlannedDraw& a, const PlannedDraw& b) {
        if (a.key != b.key) {
            if (a.group_depth != b.group_depth) return a.group_depth < b.group_depth;
            return a.key < b.key;
        }
        return a.depth < b.depth;
    });
    // Neighbours with the same key still share a call.
    std::stable_sort(split, draws_.end(),
                     [](const PlannedDraw& a, const PlannedDraw& b) { return a.depth > b.depth; });
}

void DrawPlan::batch() {
    for (size_t i = 0; i < draws_.size(); i++) {
        if (!batches_.empty() && same_batch(draws_[batches_.back().first], draws_[i])) {
            batches_.back().count++;
            continue;
        }
        batches_.push_back({i, 1});
    }
}

}  // namespace hw
