/*
 * Maps raw 64-bit draws from one engine to ints, floats and points. The float Range is built on
 * Value() and the points on that Range, so a change to Value() shifts them all. Several methods
 * draw again until a result fits, so the number of draws per call varies.
 */
#include "engine/platform/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hw {
namespace {

uint64_t entropy_seed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can exceed an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejecting the top partial block keeps every value equally likely.
    const uint64_t limit =
        std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
    uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float RandomSource::Value() {
    // 24 bits over 2^24 - 1 steps reach 0 and 1 exactly, like a float's mantissa.
    constexpr double kSteps = (1 << 24) - 1;
    // The shift keeps the top 24 bits; all ones gives 16777215 / 16777215, exactly 1.
    return static_cast<float>(static_cast<double>(engine_() >> 40) / kSteps);
}

float RandomSource::Range(float min, float max) {
    const double t = Value();
    const float v = static_cast<float>(min + (static_cast<double>(max) - min) * t);
    // Rounding to float may land just outside the ends.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

glm::vec2 RandomSource::InsideUnitCircle() {
    // About 79% of the square's points fall inside the circle, so few tries are needed.
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        const float len_sq = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points near the centre would give a poorly defined direction.
        if (len_sq > 1e-4f) return p / std::sqrt(len_sq);
    }
}

RandomSource& Random::source() {
    static RandomSource source(entropy_seed());
    return source;
}

void Random::Reset() {
    source().Seed(entropy_seed());
}

}  // namespace hw
