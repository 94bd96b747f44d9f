#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace hw {

// The rectangle of an interface object relative to its parent's rectangle. The anchors are
// fractions of the parent's rectangle; the rectangle's size is the anchors' span plus size_delta,
// and its pivot sits at anchored_position from the pivot-weighted anchor point. The object's
// local scale (x, y) scales it and its children about the pivot. Units are canvas units, y up.
// Layout is computed on every query, so a change shows in the next hit test and draw list.
class RectTransform : public ComponentOf<RectTransform>, public Animatable {
public:
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f};

    void set_anchors(glm::vec2 min, glm::vec2 max) { anchor_min = min, anchor_max = max; }
    // Anchors at the parent's corners and no margins: the rectangle fills its parent.
    void stretch_to_parent();

    // The rectangle's size and its rectangle in local space (origin at the pivot).
    glm::vec2 size() const { return placement().local.size(); }
    Rect rect() const { return placement().local; }
    // Sets size_delta so that the rectangle gets this size with the current anchors.
    void set_size(glm::vec2 size);
    void set_width(float w) { set_size({w, size().y}); }
    void set_height(float h) { set_size({size().x, h}); }

    // The pivot's position in the parent's local space.
    glm::vec2 local_position() const;
    void set_local_position(glm::vec2 p);

    UiPlacement placement() const;
    // Pixels, origin top left, y down.
    Rect screen_rect() const;
    // A screen point (pixels, top left, y down) in local space; none when the scale is zero.
    std::optional<glm::vec2> screen_to_local(glm::vec2 screen_point) const;

    // "anchored_position.x/y", "size.x/y" (size_delta), "pivot.x/y".
    float* anim_property(std::string_view name) override;

    void on_disable() override;
    void on_destroy() override;
};

// Placement of a child rectangle inside its parent's placement.
UiPlacement place_child(const UiPlacement& parent, const RectTransform& child);
// Placement of an object: its canvas or rectangle; an object with neither shares its parent's.
UiPlacement placement_of(const GameObject& object);
// A placement's local rectangle on its surface: pixels, top left, y down.
Rect to_screen_rect(const UiPlacement& placement);

}  // namespace hw
