#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace hw {

// Where a node of the interface sits on its surface (the screen or a canvas's render target): a
// point p of the node's local space (origin at its pivot, y up) is at offset + scale * p in
// pixels measured from the surface's bottom left.
struct UiPlacement {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Rect local;  // the node's rectangle in its local space
    float surface_height = 0;

    // A point in pixels from the surface's top left (y down) in pixels from its bottom left.
    glm::vec2 from_top_down(glm::vec2 p) const { return {p.x, surface_height - p.y}; }
};

// The root of a tree of interface objects covering the whole screen (or a render target). Its
// size in canvas units is the surface size divided by the scale factor, which by default makes
// the reference height fill the surface height. Canvases draw in order of sort_order, then in
// scene order; a canvas below another canvas is an ordinary container of that canvas.
class Canvas : public ComponentOf<Canvas> {
public:
    glm::vec2 reference_resolution{1920.0f, 1080.0f};
    int sort_order = 0;
    // Set by screen-shape scalers; replaces the height rule while set.
    std::optional<float> scale_factor_override;
    // Set when the canvas draws into a render target of this many pixels instead of the screen
    // (off-screen pictures); such a canvas takes no pointer input and is drawn on its own.
    std::optional<glm::vec2> target_size;

    // The surface's size in pixels: the render target's or the screen's.
    glm::vec2 pixel_size() const;

    float scale_factor() const;
    // The canvas size in canvas units.
    glm::vec2 size() const;
    UiPlacement placement() const;
    // True when no ancestor holds a canvas.
    bool is_root() const;

    void on_disable() override;
    void on_destroy() override;
};

}  // namespace hw
