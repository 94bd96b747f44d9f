/*
 * Converts colours between sRGB and L*a*b* by way of linear light and XYZ scaled to the white
 * point; LabToRGB undoes RGBToLab's steps in reverse order. ContrastRatio takes a shorter path,
 * comparing luminances without going through L*a*b*.
 */
#include "game/visuals/lab_color_utilities.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kWhiteX = 0.9505f;
constexpr float kWhiteZ = 1.089f;
constexpr float kEpsilon = 0.008856f;
constexpr float kKappa = 7.787f;
constexpr float kOffset = 16.0f / 116.0f;

// The straight piece avoids the cube root's endless steepness at 0. Both pieces meet at the
// threshold: 0.008856 gives about 0.2069 either way.
float LabF(float t) {
    return t > kEpsilon ? std::pow(t, 1.0f / 3.0f) : kKappa * t + kOffset;
}

float LabFInverse(float t) {
    float cube = t * t * t;
    // Testing the cube rather than t switches pieces at the same point as LabF.
    return cube > kEpsilon ? cube : (t - kOffset) / kKappa;
}

float Clamp01(float c) {
    return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
}

// Clamping keeps the result in [0, 1], which bounds ContrastRatio to 1 through 21.
float Luminance(const glm::vec4& c) {
    return 0.2126f * LabColorUtilities::SRGBToLinear(Clamp01(c.x)) +
           0.7152f * LabColorUtilities::SRGBToLinear(Clamp01(c.y)) +
           0.0722f * LabColorUtilities::SRGBToLinear(Clamp01(c.z));
}
}  // namespace

float LabColorUtilities::SRGBToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LabColorUtilities::LinearToSRGB(float c) {
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

void LabColorUtilities::RGBToLab(const glm::vec4& rgb, float& L, float& a, float& b) {
    float r = SRGBToLinear(rgb.x);
    float g = SRGBToLinear(rgb.y);
    float bl = SRGBToLinear(rgb.z);

    float X = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / kWhiteX;
    float Y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
    float Z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / kWhiteZ;

    float fx = LabF(X);
    float fy = LabF(Y);
    float fz = LabF(Z);
    // For black, fy is 16/116 and rounding could leave L just below 0.
    L = std::max(116.0f * fy - 16.0f, 0.0f);
    a = 500.0f * (fx - fy);
    b = 200.0f * (fy - fz);
}

glm::vec4 LabColorUtilities::LabToRGB(float L, float a, float b) {
    float fy = (L + 16.0f) / 116.0f;
    float fx = a / 500.0f + fy;
    float fz = fy - b / 200.0f;

    float X = LabFInverse(fx) * kWhiteX;
    float Y = LabFInverse(fy);
    float Z = LabFInverse(fz) * kWhiteZ;

    float r = 3.2406f * X - 1.5372f * Y - 0.4986f * Z;
    float g = -0.9689f * X + 1.8758f * Y + 0.0415f * Z;
    float bl = 0.0557f * X - 0.2040f * Y + 1.0570f * Z;
    // Strong a or b values can give negative linear channels; LinearToSRGB's straight piece takes
    // them without a NaN, then the clamp cuts them to 0.
    return {Clamp01(LinearToSRGB(r)), Clamp01(LinearToSRGB(g)), Clamp01(LinearToSRGB(bl)), 1.0f};
}

// No root is taken, so compare with a squared limit: 100 for 10 units.
float LabColorUtilities::LabDistanceSquared(float L1, float a1, float b1, float L2, float a2,
                                            float b2) {
    float dL = L1 - L2;
    float da = a1 - a2;
    float db = b1 - b2;
    return dL * dL + da * da + db * db;
}

float LabColorUtilities::ContrastRatio(const glm::vec4& x, const glm::vec4& y) {
    const float lx = Luminance(x), ly = Luminance(y);
    return (std::max(lx, ly) + 0.05f) / (std::min(lx, ly) + 0.05f);
}
