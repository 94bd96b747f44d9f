#pragma once
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

namespace hw {

// Piecewise-linear value over t in [0, 1]; keys sorted by t. No keys means 1 everywhere.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    float evaluate(float t) const;
};

// Piecewise-linear colour over t in [0, 1]; keys sorted by t. No keys means opaque white.
struct Gradient {
    std::vector<std::pair<float, glm::vec4>> keys;
    glm::vec4 evaluate(float t) const;
};

}  // namespace hw
