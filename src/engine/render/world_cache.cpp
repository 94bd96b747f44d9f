#include "engine/render/world_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/screen_rects.h"
#include "engine/render/texture.h"

namespace hw {
namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Everything of a material that shows: shader, values, textures and their contents' versions.
uint64_t material_digest(const Material& m) {
    uint64_t h = reinterpret_cast<uintptr_t>(&m.shader());
    for (const glm::vec4& v : m.values()) {
        uint32_t bits[4];
        std::memcpy(bits, &v, sizeof bits);
        for (uint32_t b : bits) h = mix(h, b);
    }
    for (const auto& t : m.textures()) h = mix(mix(h, t ? t->id() : 0), t ? t->version() : 0);
    return h;
}

bool same(const glm::mat4& a, const glm::mat4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

WorldCache::Frame WorldCache::update(WorldView view, std::span<const DrawItem> draws,
                                     bool into_target) {
    const glm::ivec2 size = view.size;
    const bool same_view = known_ && view == view_;
    const bool moved = known_ && !same_view;
    // A view that moves is drawn whole every frame: what its draws were is worth noting only
    // once it holds still (the camera following a player moves nearly every frame).
    bool small = false, first_still = false;
    if (!moved) {
        record(draws);
        if (!recorded_) {
            first_still = known_;
        } else if (same_view && last_.size() == now_.size()) {
            small = changed_boxes(ViewProjection(view.camera, size), size);
            if (small) small = rects_area(boxes_) * 3 <= static_cast<long>(size.x) * size.y;
        }
        std::swap(last_, now_);
    }
    recorded_ = !moved;
    if (!same_view) view_ = std::move(view);
    known_ = true;

    Frame frame;
    frame.into_target = small || first_still || into_target;
    if (kept_ && small)
        frame.redraw = boxes_;
    else
        frame.redraw = {{0, 0, size.x, size.y}};
    kept_ = frame.into_target;
    return frame;
}

void WorldCache::record(std::span<const DrawItem> draws) {
    now_.clear();
    for (const DrawItem& d : draws) {
        Record r;
        r.mesh = d.mesh ? d.mesh->id() : 0;
        r.sub_mesh = d.sub_mesh;
        r.layer = d.layer;
        r.world = d.world;
        r.material = d.material ? material_digest(*d.material) : 0;
        if (d.mesh) r.sphere = bounding_sphere(d);
        now_.push_back(r);
    }
}

void WorldCache::forget() {
    known_ = false;
    kept_ = false;
    recorded_ = false;
    last_.clear();
}

// The screen boxes, in whole pixels inside the target, of the draws that changed since the last
// frame, where they were and where they are; false when one has no box (it reaches behind the
// eye).
bool WorldCache::changed_boxes(const ViewProjection& projection, glm::ivec2 size) {
    boxes_.clear();
    auto add = [&](const BoundingSphere& s) {
        if (!projection.in_view(s)) return true;
        const std::optional<glm::vec4> box = projection.screen_box(s);
        if (!box) return false;
        // What opaque interface covers is drawn over later: it need not be drawn again.
        if (const auto r = pixels_round(*box, size))
            if (const auto seen = uncovered(*r, view_.covered)) boxes_.push_back(*seen);
        return true;
    };
    for (size_t i = 0; i < now_.size(); i++) {
        const Record& a = last_[i];
        const Record& b = now_[i];
        if (a.mesh == b.mesh && a.sub_mesh == b.sub_mesh && a.layer == b.layer &&
            a.material == b.material && same(a.world, b.world))
            continue;
        if (!add(a.sphere) || !add(b.sphere)) return false;
    }
    merge_rects(boxes_);
    return true;
}

}  // namespace hw
