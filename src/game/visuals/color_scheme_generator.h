#pragma once
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "game/visuals/color_constraints.h"

class LevelRandom;

// Colour operations shared by the store colours, boss colours and item recolouring. Colours are
// (x, y, z, w) = (r, g, b, a) in [0, 1]; hue, saturation and value are in [0, 1] with hue 1 the
// same as hue 0. All arithmetic is single precision; random draws are taken as floats.
class ColorSchemeGenerator {
public:
    // The nine store colours from 162 draws: 1 mode, 150 triad search, 2 brightness variants,
    // 9 random variants.
    static void GenerateColorScheme(LevelRandom& rand, glm::vec4& wall, glm::vec4& wall_baseboard,
                                    glm::vec4& camera_bg, glm::vec4& floor, glm::vec4& floor_grout,
                                    glm::vec4& style1_decorative_main,
                                    glm::vec4& style1_decorative_accent,
                                    glm::vec4& style2_decorative_main,
                                    glm::vec4& style2_decorative_accent);

    // Best of 50 triads (three draws each) keyed by the keys of the first three constraints; on a
    // repeated key the first colour stays.
    static std::map<std::string, glm::vec4> GetRandomTriadicColors(
        const std::vector<ColorConstraints>& constraints, LevelRandom& rand);
    static std::vector<ColorConstraints> PrepareConstraints(
        const std::vector<ColorConstraints>& provided, int count);
    static glm::vec4 GenerateRandomColorWithinConstraints(const ColorConstraints& c,
                                                          LevelRandom& rand);
    static glm::vec4 ClampColorToConstraints(const glm::vec4& color, const ColorConstraints& c);

    static float HueDifference(float hueA, float hueB);
    static float WrapHue(float hue);

    static glm::vec4 ColorFromHSV(float h, float s, float v);
    static void RGBToHSV(const glm::vec4& c, float& h, float& s, float& v);
    static float GetHue(const glm::vec4& c);
    static float GetSaturation(const glm::vec4& c);
    static float GetValue(const glm::vec4& c);

    // Hue of target_color; saturation, value and alpha of original_color.
    static glm::vec4 MatchHue(const glm::vec4& original_color, const glm::vec4& target_color);
    // One draw: L* moved down or up by totalVariation.
    static glm::vec4 GetBrightnessVariant(const glm::vec4& original, LevelRandom& rand,
                                          float totalVariation);
    // mainColor pushed along L* until it is totalDifference L*a*b* units from otherColor.
    static glm::vec4 EnsureEnoughBrightnessDifferent(const glm::vec4& mainColor,
                                                     const glm::vec4& otherColor,
                                                     float totalDifference);
    // textColor kept when its contrast ratio against background reaches minRatio; else the
    // nearest lightness (same a*b*) that reaches it, else black or white, whichever contrasts
    // more.
    static glm::vec4 EnsureReadableOn(const glm::vec4& textColor, const glm::vec4& background,
                                      float minRatio);
    static glm::vec4 AdjustHSV(const glm::vec4& inputColor, float h_amount, float s_amount,
                               float v_amount);
    // Three draws: hue, saturation and value raised by shares that add up to total_variance.
    static glm::vec4 GetRandomVariant(const glm::vec4& inputColor, LevelRandom& rand,
                                      float total_variance);
};
