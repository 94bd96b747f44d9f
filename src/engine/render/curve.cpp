/*
 * Curves and gradients share one lookup that blends linearly between the two keys around t and
 * holds the end values outside them.
 */
#include "engine/render/curve.h"

#include <glm/common.hpp>

namespace hw {
namespace {

template <typename T>
T sample(const std::vector<std::pair<float, T>>& keys, float t, T none) {
    if (keys.empty()) return none;
    // The negated test also sends NaN to the first key.
    if (!(t > keys.front().first)) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); i++) {
        const auto& [t1, v1] = keys[i];
        if (t <= t1) {
            const auto& [t0, v0] = keys[i - 1];
            const float span = t1 - t0;
            // With keys 0.2 -> 1 and 0.6 -> 3, t = 0.3 gives f = 0.25 and the value 1.5.
            const float f = span > 0 ? (t - t0) / span : 1.0f;
            return glm::mix(v0, v1, f);
        }
    }
    return keys.back().second;
}

}  // namespace

float Curve::evaluate(float t) const {
    return sample(keys, t, 1.0f);
}

glm::vec4 Gradient::evaluate(float t) const {
    return sample(keys, t, glm::vec4(1.0f));
}

}  // namespace hw
