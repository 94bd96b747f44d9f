/*
 * Maps the names of the four colour channels to pointers into color for animation.
 */
#include "engine/ui/graphic.h"

namespace hw {

float* Graphic::anim_property(std::string_view name) {
    if (name == "color.r") return &color.r;
    if (name == "color.g") return &color.g;
    if (name == "color.b") return &color.b;
    if (name == "color.a") return &color.a;
    return nullptr;
}

}  // namespace hw
