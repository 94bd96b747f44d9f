#pragma once
#include <glm/glm.hpp>
#include <string_view>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"

namespace hw {

// Something drawn in an interface rectangle: the base of Image and Text. Its colour is the
// author's; state_tint is the look a selectable lays over it (pressed, hovered, ...).
class Graphic : public Component, public Animatable {
public:
    glm::vec4 color{1.0f};
    // Takes pointer events when true.
    bool raycast_target = true;
    glm::vec4 state_tint{1.0f};

    // "color.r/g/b/a".
    float* anim_property(std::string_view name) override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace hw
