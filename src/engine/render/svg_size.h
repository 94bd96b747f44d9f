#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace hw {

// The natural size in pixels that an SVG's root element declares: its width and height (plain
// numbers or "px"), else its viewBox. Nothing when the root is missing, the size is not
// positive and finite, or it is given in other units: the rasteriser would then guess a size,
// and a picture is sized before any pixel is allocated.
std::optional<glm::dvec2> svg_natural_size(std::string_view svg);

}  // namespace hw
