#pragma once
#include <glm/vec4.hpp>

// CIE 1976 L*a*b* conversions for sRGB colours (x, y, z, w = r, g, b, a) with the D65 white
// point (0.9505, 1.0, 1.089). Everything is computed in single precision.
class LabColorUtilities {
public:
    static void RGBToLab(const glm::vec4& rgb, float& L, float& a, float& b);
    // The result is clamped to [0, 1] per channel, with alpha 1.
    static glm::vec4 LabToRGB(float L, float a, float b);

    static float SRGBToLinear(float c);
    static float LinearToSRGB(float c);

    static float LabDistanceSquared(float L1, float a1, float b1, float L2, float a2, float b2);

    // How far apart two colours' luminances are, (lighter + 0.05) / (darker + 0.05): 1 for the
    // same luminance, 21 for black on white. Readable text wants 4.5, large titles 3.
    static float ContrastRatio(const glm::vec4& x, const glm::vec4& y);
};
