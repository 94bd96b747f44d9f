/*
 * Fills a square RGBA picture by turning each pixel's distance from the centre into a blend factor
 * capped at 1.
 */
#include "game/visuals/radial_gradient_generator.h"

#include <algorithm>
#include <cmath>

namespace {
uint8_t ToByte(float c) {
    float clamped = std::clamp(c, 0.0f, 1.0f);
    // Rounds instead of truncating: 0.999 becomes 255, not 254.
    return static_cast<uint8_t>(std::nearbyint(clamped * 255.0f));
}
}  // namespace

RadialGradientPixels RadialGradientGenerator::GeneratePixels(int size, const glm::vec4& innerColor,
                                                             const glm::vec4& outerColor) {
    RadialGradientPixels picture;
    if (size < 1) return picture;
    picture.size = size;
    // Widening size first keeps the product from overflowing int.
    picture.rgba.resize(static_cast<size_t>(size) * size * 4);

    float h = static_cast<float>(size / 2);
    glm::vec4 span = outerColor - innerColor;
    size_t i = 0;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // The half moves the sample to the pixel's middle: at size 64, columns 31 and 32 give
            // -0.5 and 0.5, so the gradient is symmetric.
            float dx = static_cast<float>(x) - h + 0.5f;
            float dy = static_cast<float>(y) - h + 0.5f;
            float t = std::min(std::sqrt((dx * dx + dy * dy) / (h * h)), 1.0f);
            glm::vec4 c = innerColor + span * t;
            picture.rgba[i++] = ToByte(c.x);
            picture.rgba[i++] = ToByte(c.y);
            picture.rgba[i++] = ToByte(c.z);
            picture.rgba[i++] = ToByte(c.w);
        }
    }
    return picture;
}
