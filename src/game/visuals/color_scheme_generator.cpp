/*
 * Builds a store's whole colour scheme from a random source. Three base colours a third of the hue
 * circle apart are drawn within limits, and the best of many tries becomes wall, floor and
 * decoration; the other colours are derived from these by small shifts in HSV or in Lab lightness.
 * The same source state gives the same scheme only while the number and order of draws stay as
 * they are. The rest are helpers without state that convert, compare and adjust colours.
 */
#include "game/visuals/color_scheme_generator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/level/level_random.h"
#include "game/visuals/lab_color_utilities.h"

namespace {
// Each try takes three draws, so changing this number also moves every later draw and gives a seed
// different colours.
constexpr int kTriadTries = 50;

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

float Draw(LevelRandom& rand) {
    return static_cast<float>(rand.NextDouble());
}

// Hue stays at its full range of 0 to 1 and the lowest saturation at 0; only the three given
// limits narrow the colour.
ColorConstraints Constraint(const char* key, float maxSaturation, float minValue, float maxValue) {
    ColorConstraints c;
    c.Key = key;
    c.MaxSaturation = maxSaturation;
    c.MinValue = minValue;
    c.MaxValue = maxValue;
    return c;
}
}  // namespace

void ColorSchemeGenerator::GenerateColorScheme(LevelRandom& rand, glm::vec4& wall,
                                               glm::vec4& wall_baseboard, glm::vec4& camera_bg,
                                               glm::vec4& floor, glm::vec4& floor_grout,
                                               glm::vec4& style1_decorative_main,
                                               glm::vec4& style1_decorative_accent,
                                               glm::vec4& style2_decorative_main,
                                               glm::vec4& style2_decorative_accent) {
    // Half the stores are nearly grey, the others may carry more colour.
    bool muted = rand.NextDouble() < 0.5;
    // Both branches draw nothing, so a scheme takes 162 draws whether muted or not: 1 above, 150
    // for the triad, 2 for the brightness variants and 9 for the three random variants.
    std::vector<ColorConstraints> constraints;
    if (muted) {
        constraints = {Constraint("wall", 0.2f, 0.05f, 0.55f),
                       Constraint("floor", 0.2f, 0.8f, 0.93f),
                       Constraint("decorative_style_1", 0.2f, 0.1f, 0.9f)};
    } else {
        constraints = {Constraint("wall", 0.55f, 0.1f, 0.55f),
                       Constraint("floor", 0.4f, 0.8f, 0.93f),
                       Constraint("decorative_style_1", 0.8f, 0.1f, 0.9f)};
    }

    // The keys read below must match those in the constraints exactly, since operator[] on a map
    // answers an unknown key with a new default entry instead of failing.
    std::map<std::string, glm::vec4> triad = GetRandomTriadicColors(constraints, rand);

    wall = triad["wall"];
    wall_baseboard = GetBrightnessVariant(wall, rand, 12.0f);

    floor = triad["floor"];
    floor_grout = GetBrightnessVariant(floor, rand, 6.0f);

    style1_decorative_main = triad["decorative_style_1"];
    style1_decorative_accent = GetRandomVariant(style1_decorative_main, rand, 0.2f);

    // The second style starts from the first style's main colour, not from its accent, so the
    // first must be set before this.
    style2_decorative_main = GetRandomVariant(style1_decorative_main, rand, 0.5f);
    style2_decorative_accent = GetRandomVariant(style2_decorative_main, rand, 0.2f);

    // The background starts as the floor with the accent's hue, is then made 0.1 brighter in
    // value, and last has its lightness moved if it is still too close to the floor.
    camera_bg = MatchHue(floor, style1_decorative_accent);
    camera_bg = AdjustHSV(camera_bg, 0.0f, 0.0f, 0.1f);
    camera_bg = EnsureEnoughBrightnessDifferent(camera_bg, floor, 30.0f);
}

std::map<std::string, glm::vec4> ColorSchemeGenerator::GetRandomTriadicColors(
    const std::vector<ColorConstraints>& provided, LevelRandom& rand) {
    // Padding to three entries makes the fixed indices 0, 1 and 2 below valid for a shorter list
    // too.
    std::vector<ColorConstraints> constraints = PrepareConstraints(provided, 3);
    float best = FLT_MAX;
    std::map<std::string, glm::vec4> result;

    for (int i = 0; i < kTriadTries; i++) {
        glm::vec4 base = GenerateRandomColorWithinConstraints(constraints[0], rand);
        float H, S, V;
        RGBToHSV(base, H, S, V);

        // The partners sit a third and two thirds round the circle: a base hue of 0.8 gives about
        // 0.133 and 0.467.
        float h1 = WrapHue(H + 1.0f / 3.0f);
        float h2 = WrapHue(H + 2.0f / 3.0f);

        glm::vec4 c1 = ClampColorToConstraints(ColorFromHSV(h1, S, V), constraints[1]);
        glm::vec4 c2 = ClampColorToConstraints(ColorFromHSV(h2, S, V), constraints[2]);

        // How far the clamping moved the partners away from the exact triad, summed in this order.
        float H1, S1, V1, H2, S2, V2;
        RGBToHSV(c1, H1, S1, V1);
        RGBToHSV(c2, H2, S2, V2);
        float d1 = HueDifference(H1, h1);
        float d2 = HueDifference(H2, h2);
        // The lowest score wins. With the limits above the wall's value is at most 0.55 and the
        // floor's at least 0.8, so the floor's value term alone adds about 10 * 0.25 * 0.25 =
        // 0.625 or more, which favours bright walls.
        float score = 20.0f * (d1 * d1) + 20.0f * (d2 * d2) + 10.0f * ((S1 - S) * (S1 - S)) +
                      10.0f * ((S2 - S) * (S2 - S)) + 10.0f * ((V1 - V) * (V1 - V)) +
                      10.0f * ((V2 - V) * (V2 - V));
        // The first try always counts, so a result exists even if a score is not a number.
        if (i == 0 || score < best) {
            best = score;
            result.clear();
            result.emplace(constraints[0].Key, base);
            result.emplace(constraints[1].Key, c1);
            result.emplace(constraints[2].Key, c2);
        }
    }
    return result;
}

// Returns exactly count entries: surplus ones are dropped, and missing ones get the full range and
// a name by position, counted from 1. One provided entry and a count of 3 add "Color2" and
// "Color3".
std::vector<ColorConstraints> ColorSchemeGenerator::PrepareConstraints(
    const std::vector<ColorConstraints>& provided, int count) {
    std::vector<ColorConstraints> result;
    for (int i = 0; i < count; i++) {
        if (i < static_cast<int>(provided.size())) {
            result.push_back(provided[i]);
        } else {
            ColorConstraints padding;
            padding.Key = "Color" + std::to_string(i + 1);
            result.push_back(padding);
        }
    }
    return result;
}

glm::vec4 ColorSchemeGenerator::GenerateRandomColorWithinConstraints(const ColorConstraints& c,
                                                                     LevelRandom& rand) {
    // Hue, saturation and value are drawn in separate statements to fix their order; as arguments
    // of one call their order would be up to the compiler.
    float h = c.MinHue + Draw(rand) * (c.MaxHue - c.MinHue);
    float s = c.MinSaturation + Draw(rand) * (c.MaxSaturation - c.MinSaturation);
    float v = c.MinValue + Draw(rand) * (c.MaxValue - c.MinValue);
    return ColorFromHSV(h, s, v);
}

glm::vec4 ColorSchemeGenerator::ClampColorToConstraints(const glm::vec4& color,
                                                        const ColorConstraints& c) {
    float h, s, v;
    RGBToHSV(color, h, s, v);
    return ColorFromHSV(Clamp(h, c.MinHue, c.MaxHue), Clamp(s, c.MinSaturation, c.MaxSaturation),
                        Clamp(v, c.MinValue, c.MaxValue));
}

// Takes the shorter way round the circle, so the result is at most 0.5: hues 0.95 and 0.05 differ
// by 0.1, not 0.9.
float ColorSchemeGenerator::HueDifference(float hueA, float hueB) {
    float d = std::fmod(std::fabs(hueA - hueB), 1.0f);
    return d > 0.5f ? 1.0f - d : d;
}

float ColorSchemeGenerator::WrapHue(float hue) {
    float h = std::fmod(hue, 1.0f);
    // fmod keeps the sign of its input, so -0.1 stays -0.1 and needs the added 1 to become 0.9.
    return h < 0.0f ? h + 1.0f : h;
}

// Expects a hue from 0 to 1 and returns alpha 1. The circle has six sectors, and f is the position
// within one. For h 0.2, s 0.5, v 0.8: h6 is 1.2, so sector 1 with f 0.2, p 0.4 and q 0.72, giving
// (0.72, 0.8, 0.4).
glm::vec4 ColorSchemeGenerator::ColorFromHSV(float h, float s, float v) {
    if (s == 0.0f) return {v, v, v, 1.0f};
    float h6 = h * 6.0f;
    float sector = std::floor(h6);
    int i = static_cast<int>(sector);
    float f = h6 - sector;
    float p = (1.0f - s) * v;
    float q = (1.0f - f * s) * v;
    float u = (1.0f - (1.0f - f) * s) * v;
    switch (i) {
        // A hue of exactly 1 (which wrapping and float rounding can produce) is red, like 0.
        case 0:
        case 6:
            return {v, u, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, u, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {u, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void ColorSchemeGenerator::RGBToHSV(const glm::vec4& c, float& h, float& s, float& v) {
    float r = c.x, g = c.y, b = c.z;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    v = max;
    // Black would divide by zero below, and a grey would do so through delta. Both get hue 0, so a
    // colour that passes through grey loses its hue.
    if (max == 0.0f) {
        s = 0.0f;
        h = 0.0f;
        return;
    }
    float delta = max - min;
    s = delta / max;
    if (delta == 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == r) {
        sector = (g - b) / delta;
    } else if (max == g) {
        sector = 2.0f + (b - r) / delta;
    } else {
        sector = 4.0f + (r - g) / delta;
    }
    h = sector / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sector -0.5 and hue -0.083, which
    // becomes 0.917.
    if (h < 0.0f) h += 1.0f;
}

float ColorSchemeGenerator::GetHue(const glm::vec4& c) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return h;
}

float ColorSchemeGenerator::GetSaturation(const glm::vec4& c) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return s;
}

float ColorSchemeGenerator::GetValue(const glm::vec4& c) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return v;
}

// Saturation, value and alpha stay the original's, so a grey original remains grey whatever the
// target. A grey target counts as hue 0, which is red.
glm::vec4 ColorSchemeGenerator::MatchHue(const glm::vec4& original_color,
                                         const glm::vec4& target_color) {
    float h, s, v;
    RGBToHSV(original_color, h, s, v);
    glm::vec4 result = ColorFromHSV(GetHue(target_color), s, v);
    result.w = original_color.w;
    return result;
}

glm::vec4 ColorSchemeGenerator::GetBrightnessVariant(const glm::vec4& original, LevelRandom& rand,
                                                     float totalVariation) {
    float L, a, b;
    LabColorUtilities::RGBToLab(original, L, a, b);
    double r = rand.NextDouble();
    // One draw picks the direction, and the step always has its full size until the clamp cuts it:
    // lightness 95 with a variation of 12 gives 83 or 100.
    L = r < 0.5 ? L - totalVariation : L + totalVariation;
    return LabColorUtilities::LabToRGB(Clamp(L, 0.0f, 100.0f), a, b);
}

glm::vec4 ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(const glm::vec4& mainColor,
                                                                const glm::vec4& otherColor,
                                                                float totalDifference) {
    float L1, a1, b1, L2, a2, b2;
    LabColorUtilities::RGBToLab(mainColor, L1, a1, b1);
    LabColorUtilities::RGBToLab(otherColor, L2, a2, b2);
    float wanted = totalDifference * totalDifference;
    if (LabColorUtilities::LabDistanceSquared(L1, a1, b1, L2, a2, b2) >= wanted) return mainColor;

    // The a*b* distance alone is below the wanted one here, so the root is of a positive number.
    float da = a1 - a2;
    float db = b1 - b2;
    // The lightness step that fills up the missing distance for two colours of equal lightness:
    // with 30 wanted and an a*b* distance of 18, it is the root of 900 - 324, which is 24.
    float need = std::sqrt(wanted - (da * da + db * db));
    float lighter = Clamp(L1 + need, 0.0f, 100.0f);
    float darker = Clamp(L1 - need, 0.0f, 100.0f);
    // Measured again after clamping, because one side may be cut short: from lightness 90 a step
    // of 24 ends at 100 or at 66. On a tie the darker one is taken.
    float lighterDistance = LabColorUtilities::LabDistanceSquared(lighter, a1, b1, L2, a2, b2);
    float darkerDistance = LabColorUtilities::LabDistanceSquared(darker, a1, b1, L2, a2, b2);
    float chosen = lighterDistance > darkerDistance ? lighter : darker;
    return LabColorUtilities::LabToRGB(chosen, a1, b1);
}

// Changes only lightness and keeps a*, b* and alpha, so the text stays as near its own colour as
// the search allows. A colour that already reads is returned untouched.
glm::vec4 ColorSchemeGenerator::EnsureReadableOn(const glm::vec4& textColor,
                                                 const glm::vec4& background, float minRatio) {
    if (LabColorUtilities::ContrastRatio(textColor, background) >= minRatio) return textColor;
    float L, a, b;
    LabColorUtilities::RGBToLab(textColor, L, a, b);
    // Whole L* steps both ways; the first step that reads wins, the lighter one on a tie.
    for (int step = 1; step <= 100; step++) {
        for (const float sign : {1.0f, -1.0f}) {
            const float lightness = L + sign * static_cast<float>(step);
            if (lightness < 0.0f || lightness > 100.0f) continue;
            const glm::vec4 c = LabColorUtilities::LabToRGB(lightness, a, b);
            if (LabColorUtilities::ContrastRatio(c, background) >= minRatio)
                return {c.x, c.y, c.z, textColor.w};
        }
    }
    // Reached when no step passed: whichever of black and white contrasts more is returned,
    // without testing minRatio again.
    const glm::vec4 black(0.0f, 0.0f, 0.0f, textColor.w), white(1.0f, 1.0f, 1.0f, textColor.w);
    return LabColorUtilities::ContrastRatio(black, background) >
                   LabColorUtilities::ContrastRatio(white, background)
               ? black
               : white;
}

glm::vec4 ColorSchemeGenerator::AdjustHSV(const glm::vec4& inputColor, float h_amount,
                                          float s_amount, float v_amount) {
    float h, s, v;
    RGBToHSV(inputColor, h, s, v);
    // Hue goes round the circle while saturation and value stop at their ends. The result's alpha
    // is 1, whatever the input had.
    return ColorFromHSV(WrapHue(h + h_amount), Clamp(s + s_amount, 0.0f, 1.0f),
                        Clamp(v + v_amount, 0.0f, 1.0f));
}

glm::vec4 ColorSchemeGenerator::GetRandomVariant(const glm::vec4& inputColor, LevelRandom& rand,
                                                 float total_variance) {
    float H, S, V;
    RGBToHSV(inputColor, H, S, V);
    float r1 = Draw(rand);
    float r2 = Draw(rand);
    float r3 = Draw(rand);
    float sum = r1 + r2 + r3;
    // Dividing by the sum makes the three shares add up to 1, so total_variance is split among
    // hue, saturation and value. Draws of 0.2, 0.3 and 0.5 with a variance of 0.2 add 0.04, 0.06
    // and 0.1; what passes 1 in saturation or value is cut off.
    H = WrapHue(H + r1 / sum * total_variance);
    S = Clamp(S + r2 / sum * total_variance, 0.0f, 1.0f);
    V = Clamp(V + r3 / sum * total_variance, 0.0f, 1.0f);
    return ColorFromHSV(H, S, V);
}
