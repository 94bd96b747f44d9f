#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace hw {

// Where a node of the interface sits on the screen: a point p of the node's local space (origin at
// its pivot, y up) is at offset + scale * p in screen pixels measured from the bottom left.
struct UiPlacement {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Rect local;  // the node's rectangle in its local space
};

// The root of a tree of interface objects covering the whole screen. Its size in canvas units is
// the screen size divided by the scale factor, which by default makes the reference height fill
// the screen height. Canvases draw in order of sort_order, then in scene order; a canvas below
// another canvas is an ordinary container of that canvas.
class Canvas : public ComponentOf<Canvas> {
public:
    glm::vec2 reference_resolution{1920.0f, 1080.0f};
    int sort_order = 0;
    // Set by screen-shape scalers; replaces the height rule while set.
    std::optional<float> scale_factor_override;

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
