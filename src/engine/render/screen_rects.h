#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

namespace hw {

// Rectangles of a target's pixels as x, y, width, height from the top left.

// Joins rectangles that overlap or touch; more than a few left are joined into one.
void merge_rects(std::vector<glm::ivec4>& rects);
long rects_area(const std::vector<glm::ivec4>& rects);
// The whole pixels holding the box (min x, min y, max x, max y) with a pixel of margin, within
// a target of `size`; none when nothing of it is inside.
std::optional<glm::ivec4> pixels_round(glm::vec4 box, glm::ivec2 size);
// The part of `box` that none of `covered` hides, as one rectangle holding it; none when they
// hide all of it.
std::optional<glm::ivec4> uncovered(glm::ivec4 box, const std::vector<glm::ivec4>& covered);
// A target of `size` but `hole`: the bands above and below it and those beside it.
std::vector<glm::ivec4> around(glm::ivec2 size, const glm::ivec4& hole);

}  // namespace hw
