#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

// The pixels of a circular gradient picture: 8 bits per channel RGBA, row by row.
struct RadialGradientPixels {
    int size = 0;
    std::vector<uint8_t> rgba;  // size * size * 4 bytes
};

class RadialGradientGenerator {
public:
    // innerColor at the centre, blending per channel (alpha too) to outerColor at distance
    // size / 2 and beyond. A size below 1 gives an empty picture.
    static RadialGradientPixels GeneratePixels(int size, const glm::vec4& innerColor,
                                               const glm::vec4& outerColor);
};
