/*
 * Turns anchors, pivots and scales into surface placements. A query climbs the parents until it
 * meets a root canvas or runs out of objects, then places each rectangle inside its parent's on
 * the way back down. A placement carries the pivot's position on the surface, the accumulated
 * scale and the local rectangle around the pivot. Nothing is cached, so the cost of a query grows
 * with the depth of the object.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace hw {
namespace {

// The local origin is the middle of the screen: 800 x 600 gives offset (400, 300) and a local
// rectangle from (-400, -300) to (400, 300).
UiPlacement screen_placement() {
    glm::vec2 s = Ui::screen_size();
    UiPlacement p;
    p.offset = s * 0.5f;
    p.local = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    p.surface_height = s.y;
    return p;
}

UiPlacement parent_placement(const GameObject& o) {
    return o.parent() ? placement_of(*o.parent()) : screen_placement();
}

// The pivot's position in the parent's local space and the rectangle's size.
void pivot_and_size(const Rect& parent, const RectTransform& rt, glm::vec2& pivot_pos,
                    glm::vec2& size) {
    // With a parent spanning x -100..100 and anchors 0.25 and 0.75, the anchor points are -50 and
    // 50. A size_delta of 20 makes the width 120, and a pivot of 0.5 sits at 0 plus
    // anchored_position.
    glm::vec2 amin = parent.min() + rt.anchor_min * parent.size();
    glm::vec2 amax = parent.min() + rt.anchor_max * parent.size();
    size = amax - amin + rt.size_delta;
    pivot_pos = amin + (amax - amin) * rt.pivot + rt.anchored_position;
}

}  // namespace

UiPlacement place_child(const UiPlacement& parent, const RectTransform& child) {
    glm::vec2 pivot_pos, size;
    pivot_and_size(parent.local, child, pivot_pos, size);
    glm::vec3 s = child.game_object().local_scale();
    UiPlacement p;
    // The pivot position is in parent units, so only the parent's scale applies to it. The child's
    // own scale joins one line later and affects just its contents, which therefore grow about the
    // pivot.
    p.offset = parent.offset + parent.scale * pivot_pos;
    p.scale = parent.scale * glm::vec2(s.x, s.y);
    p.local = {-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y};
    p.surface_height = parent.surface_height;
    return p;
}

UiPlacement placement_of(const GameObject& o) {
    // A canvas that is not a root falls through and is placed like an ordinary rectangle.
    if (auto* c = o.get_component<Canvas>(); c && c->is_root()) return c->placement();
    if (auto* rt = o.get_component<RectTransform>()) return place_child(parent_placement(o), *rt);
    return parent_placement(o);
}

Rect to_screen_rect(const UiPlacement& p) {
    // from_corners sorts the corners, so a negative scale still yields a width and height that are
    // not negative.
    Rect r =
        Rect::from_corners(p.offset + p.scale * p.local.min(), p.offset + p.scale * p.local.max());
    // The top edge becomes the new y: on a surface 600 high, a rectangle at y 100 with height 50
    // moves to 450.
    r.y = p.surface_height - (r.y + r.h);
    return r;
}

void RectTransform::stretch_to_parent() {
    anchor_min = glm::vec2(0.0f);
    anchor_max = glm::vec2(1.0f);
    anchored_position = glm::vec2(0.0f);
    size_delta = glm::vec2(0.0f);
}

void RectTransform::set_size(glm::vec2 size) {
    glm::vec2 parent = parent_placement(game_object()).local.size();
    // Anchors spanning half of a parent 400 wide already supply 200, so a wanted width of 250
    // stores 50.
    size_delta = size - (anchor_max - anchor_min) * parent;
}

glm::vec2 RectTransform::local_position() const {
    glm::vec2 pivot_pos, size;
    pivot_and_size(parent_placement(game_object()).local, *this, pivot_pos, size);
    return pivot_pos;
}

void RectTransform::set_local_position(glm::vec2 p) {
    // anchored_position is a plain addend in local_position, so shifting it by the difference
    // lands exactly on p whatever the anchors are.
    anchored_position += p - local_position();
}

UiPlacement RectTransform::placement() const {
    return placement_of(game_object());
}

Rect RectTransform::screen_rect() const {
    return to_screen_rect(placement());
}

std::optional<glm::vec2> RectTransform::screen_to_local(glm::vec2 screen_point) const {
    UiPlacement p = placement();
    // A zero scale squeezes the rectangle to a line or a point, so the division below would have
    // no usable result.
    if (p.scale.x == 0.0f || p.scale.y == 0.0f) return std::nullopt;
    return (p.from_top_down(screen_point) - p.offset) / p.scale;
}

float* RectTransform::anim_property(std::string_view name) {
    if (name == "anchored_position.x") return &anchored_position.x;
    if (name == "anchored_position.y") return &anchored_position.y;
    if (name == "size.x") return &size_delta.x;
    if (name == "size.y") return &size_delta.y;
    if (name == "pivot.x") return &pivot.x;
    if (name == "pivot.y") return &pivot.y;
    return nullptr;
}

void RectTransform::on_disable() {
    Ui::events().forget(&game_object());
}
void RectTransform::on_destroy() {
    Ui::events().forget(&game_object());
}

}  // namespace hw
