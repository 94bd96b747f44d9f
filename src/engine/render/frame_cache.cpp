/*
 * Decides each frame whether the kept picture can be patched in a few rectangles or the frame must
 * be drawn whole. update compares the new interface with the stored one, joins the boxes of
 * changed quads to the world's rectangles and measures their area. It then stores the new
 * interface as the basis for the next call. forget drops that basis, so the update after it cannot
 * patch.
 */
#include "engine/render/frame_cache.h"

#include <utility>
#include <variant>

#include "engine/render/screen_rects.h"

namespace hw {
namespace {

bool same_shape(const std::vector<UiDrawList>& a, const std::vector<UiDrawList>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].commands.size() != b[i].commands.size()) return false;
    return true;
}

// The visible part of a quad as corners, not as a size: x 10 and width 20 give 10 and 30.
glm::vec4 box_of(const UiQuad& q) {
    const Rect r = intersect(q.clip, q.rect);
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace

FrameCache::Frame FrameCache::update(glm::ivec2 size,
                                     const std::optional<std::vector<glm::ivec4>>& world,
                                     std::vector<UiDrawList> interface,
                                     std::vector<glm::u64vec2> textures) {
    bool small = false;
    // same_shape must hold before changed_quads runs, since that indexes last_ with the positions
    // of the new interface.
    if (world && known_ && size == size_ && textures == last_textures_ &&
        same_shape(interface, last_)) {
        rects_ = *world;
        // When this gives up halfway, rects_ holds only some of the changes, but it is not read
        // unless small is true.
        small = changed_quads(interface, size);
        if (small) {
            merge_rects(rects_);
            // Patching may cover at most a third of the picture: at 1920 by 1080 that is 691200 of
            // 2073600 pixels.
            small = rects_area(rects_) * 3 <= static_cast<long>(size.x) * size.y;
        }
    }
    size_ = size;
    known_ = true;
    last_ = std::move(interface);
    last_textures_ = std::move(textures);
    Frame frame;
    frame.kept = small;
    if (small) {
        // kept_ still describes the previous frame here. If that one was not kept, the kept
        // picture is out of date, so the first small change fills all of it.
        if (kept_)
            frame.redraw = rects_;
        else
            frame.redraw = {{0, 0, size.x, size.y}};
    }
    kept_ = frame.kept;
    return frame;
}

void FrameCache::forget() {
    known_ = false;
    kept_ = false;
    last_.clear();
}

// Adds where each changed quad was and is; false when a text changed (its glyphs may reach
// past its rectangle) or one shows sprites (their pictures are not compared).
bool FrameCache::changed_quads(const std::vector<UiDrawList>& interface, glm::ivec2 size) {
    for (size_t i = 0; i < interface.size(); i++)
        for (size_t k = 0; k < interface[i].commands.size(); k++) {
            const UiDrawCommand& now = interface[i].commands[k];
            const UiDrawCommand& before = last_[i].commands[k];
            if (const auto* t = std::get_if<UiTextDraw>(&now);
                t && t->style.rich_text && t->text.find("<sprite") != std::string::npos)
                return false;
            if (now == before) continue;
            const auto* q = std::get_if<UiQuad>(&now);
            const auto* p = std::get_if<UiQuad>(&before);
            if (!q || !p) return false;
            for (const UiQuad* quad : {p, q})
                if (const auto r = pixels_round(box_of(*quad), size)) rects_.push_back(*r);
        }
    return true;
}

}  // namespace hw
