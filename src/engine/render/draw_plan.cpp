/*
 * Turns a render list into the ordered, batched work of one camera. Building filters the draws by
 * layer, visibility and sub-mesh, gives each a key and a depth, sorts them, and then either
 * batches the whole view or narrows it to a clip. Narrowing reuses the sorted draws and the stored
 * view, so a plan can be clipped repeatedly, but it has to be built first. Batches index into
 * whichever draw list is current, the whole one or the clipped one, and so are made again whenever
 * that list changes.
 */
#include "engine/render/draw_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hw {
namespace {

uint64_t mix_hash(uint64_t h, uint64_t v) {
    // The shifted copies of h make the result depend on order, so the same values mixed in another
    // sequence normally give another hash.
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
    // Object addresses go into the hash, so keys mean something only within one run and while
    // those objects live.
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

// Equal keys may still be a hash collision, so everything that went into the key is compared again
// before two draws share a call.
bool same_batch(const PlannedDraw& a, const PlannedDraw& b) {
    return a.key == b.key && a.item->mesh == b.item->mesh && a.item->sub_mesh == b.item->sub_mesh &&
           a.mirrored == b.mirrored && a.transparent == b.transparent &&
           same_batch_properties(*a.item->material, *b.item->material);
}

}  // namespace

bool DrawPlan::build(const Camera& camera, const RenderList& list, glm::ivec2 target_size,
                     const std::optional<glm::ivec4>& clip) {
    draws_.clear();
    clipped_ = false;
    boxes_.clear();
    batches_.clear();
    depth_fills_.clear();
    lines_.clear();
    particles_.clear();
    view_.emplace(camera, target_size);
    const ViewProjection& view = *view_;
    target_size_ = target_size;
    // Only a view of the list's rectangles: a later clip_to reads them again, so the list's
    // storage must still be there.
    covered_ = list.covered;
    viewport_ = view.viewport();
    scissor_ = viewport_;
    if (view.empty()) return false;
    view_proj_ = view.matrix();

    const glm::vec3 eye = camera.position;
    const glm::vec3 fwd = camera.forward();
    for (const DrawItem& item : list.draws) {
        if (!item.mesh || !item.material || !camera.sees_layer(item.layer)) continue;
        if (!visible(item, list, view)) continue;
        if (item.sub_mesh < 0 || item.sub_mesh >= item.mesh->sub_mesh_count()) continue;
        if (item.mesh->data().sub_meshes[static_cast<size_t>(item.sub_mesh)].index_count == 0)
            continue;
        uint64_t key = batch_hash(*item.material);
        key = mix_hash(key, item.mesh->id());
        key = mix_hash(key, static_cast<uint64_t>(item.sub_mesh));
        // A negative determinant means an odd number of flipped axes, which reverses the winding:
        // scale (-1, 1, 1) is mirrored, (-1, -1, 1) is not.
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
        // Distance along the view direction rather than straight to the eye; it is negative for a
        // point behind the camera.
        d.depth = glm::dot(at - eye, fwd);
        draws_.push_back(d);
    }
    sort();
    for (const LineItem& line : list.lines)
        if (line.material && camera.sees_layer(line.layer)) lines_.push_back(&line);
    for (const ParticleItem& item : list.particles)
        if (item.system && item.material && camera.sees_layer(item.layer))
            particles_.push_back(&item);
    // Comes after sorting, since the clip filters the sorted draws and keeps their order.
    if (clip) return clip_to(*clip);
    fill_depth_within_scissor();
    batch();
    return true;
}

bool DrawPlan::clip_to(const glm::ivec4& clip) {
    depth_fills_.clear();
    batches_.clear();
    clipped_draws_.clear();
    clipped_ = true;
    // The clip counts y from the top and the viewport from the bottom. In a target 100 high, a
    // clip with y = 10 and height 20 covers 70 to 90 from the bottom.
    const glm::ivec2 lo = glm::max(glm::ivec2(clip.x, target_size_.y - clip.y - clip.w),
                                   glm::ivec2(viewport_.x, viewport_.y));
    const glm::ivec2 hi =
        glm::min(glm::ivec2(clip.x + clip.z, target_size_.y - clip.y),
                 glm::ivec2(viewport_.x + viewport_.z, viewport_.y + viewport_.w));
    // Where clip and viewport do not meet, hi - lo is negative; the size is held at 0 so the test
    // below catches it.
    scissor_ = {lo, glm::max(hi - lo, glm::ivec2(0))};
    // The clipped draws, batches and depth fills were emptied above, so a refused clip leaves none
    // from an earlier one.
    if (!view_ || view_->empty() || scissor_.z <= 0 || scissor_.w <= 0) return false;
    fill_depth_within_scissor();
    leave_out_beside(clip);
    batch();
    return true;
}

void DrawPlan::fill_depth_within_scissor() {
    const glm::ivec2 s_lo(scissor_.x, scissor_.y), s_hi = s_lo + glm::ivec2(scissor_.z, scissor_.w);
    for (const glm::ivec4& c : covered_) {
        const glm::ivec2 lo = glm::max(glm::ivec2(c.x, target_size_.y - c.y - c.w), s_lo);
        const glm::ivec2 hi = glm::min(glm::ivec2(c.x + c.z, target_size_.y - c.y), s_hi);
        if (hi.x > lo.x && hi.y > lo.y) depth_fills_.push_back({lo, hi - lo});
    }
}

bool DrawPlan::visible(const DrawItem& item, const RenderList& list,
                       const ViewProjection& view) const {
    const BoundingSphere sphere = bounding_sphere(item);
    if (!view.in_view(sphere)) return false;
    if (list.covered.empty()) return true;
    // Hidden when its screen box lies inside one covered rectangle; reaching behind the eye it
    // has none and is never hidden.
    const std::optional<glm::vec4> box = view.screen_box(sphere);
    if (!box) return true;
    return std::none_of(list.covered.begin(), list.covered.end(), [&](const glm::ivec4& c) {
        return box->x >= c.x && box->y >= c.y && box->z <= c.x + c.z && box->w <= c.y + c.w;
    });
}

// Draws whose screen box misses the clip (x, y, width, height from the top left) colour none of
// its pixels.
void DrawPlan::leave_out_beside(const glm::ivec4& clip) {
    // Boxes match the sorted draws by index. A build clears them, and the draws keep their order
    // until the next build, so later clips can reuse them.
    if (boxes_.size() != draws_.size()) {
        boxes_.clear();
        for (const PlannedDraw& d : draws_)
            boxes_.push_back(view_->screen_box(bounding_sphere(*d.item)));
    }
    const glm::vec4 c(clip);
    for (size_t i = 0; i < draws_.size(); i++) {
        const std::optional<glm::vec4>& box = boxes_[i];
        // Strict comparisons keep a box that just touches the clip's edge. A draw without a box
        // reaches behind the eye and is kept too.
        if (box && (box->z < c.x || box->w < c.y || box->x > c.x + c.z || box->y > c.y + c.w))
            continue;
        clipped_draws_.push_back(draws_[i]);
    }
}

void DrawPlan::sort() {
    // Stable, so transparent draws of equal depth stay in list order after the sort below.
    const auto split = std::stable_partition(draws_.begin(), draws_.end(),
                                             [](const PlannedDraw& d) { return !d.transparent; });
    nearest_.clear();
    for (auto it = draws_.begin(); it != split; ++it) {
        auto [slot, added] = nearest_.try_emplace(it->key, it->depth);
        if (!added) slot->second = std::min(slot->second, it->depth);
    }
    // Needs a second pass, because a group's nearest depth is known only after all its draws have
    // been seen.
    for (auto it = draws_.begin(); it != split; ++it) it->group_depth = nearest_[it->key];
    // Groups go by their nearest draw: key A at depths 2 and 9 and key B at 5 come out as A2, A9,
    // B5, which keeps A in one batch. Groups with the same nearest depth are ordered by key, or
    // their draws would interleave and break up the batches.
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

// Joins neighbours only, because merging draws that lie apart would change the drawing order.
// Draws A, A, B, A become the batches {0, 2}, {2, 1} and {3, 1}.
void DrawPlan::batch() {
    const std::span<const PlannedDraw> planned = draws();
    for (size_t i = 0; i < planned.size(); i++) {
        if (!batches_.empty() && same_batch(planned[batches_.back().first], planned[i])) {
            batches_.back().count++;
            continue;
        }
        batches_.push_back({i, 1});
    }
}

}  // namespace hw
