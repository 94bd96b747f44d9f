/*
 * Checks colour scheme generation, and the HSV, lightness and contrast helpers of the same class,
 * against seeded random sources. Reproducibility is tested with two LevelRandom objects from one
 * seed: one goes through the generator, the other is advanced by a fixed number of draws, and
 * ExpectSameState compares what follows. Other tests read an RGB result back as HSV or Lab and
 * hold it against limits or worked values, with tolerances for rounding. Where a draw picks a mode
 * or direction, a throwaway source with the same seed predicts it.
 */
#include "game/visuals/color_scheme_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/level_random.h"
#include "game/visuals/lab_color_utilities.h"

namespace {

// Two generators are in the same state when they give the same next 60 samples (more than the
// 55 values of state).
void ExpectSameState(LevelRandom& a, LevelRandom& b) {
    // Comparing moves both sources on by up to 60 draws, so neither still stands at the compared
    // position afterwards. A failed ASSERT_EQ leaves this helper but not the calling test.
    for (int i = 0; i < 60; i++) ASSERT_EQ(a.NextDouble(), b.NextDouble()) << "sample " << i;
}

// The fields follow the order of GenerateColorScheme's output parameters. They share one type, so
// the compiler would not notice two of them being swapped.
struct Scheme {
    glm::vec4 wall, baseboard, camera_bg, floor, grout, s1_main, s1_accent, s2_main, s2_accent;
};

Scheme Generate(LevelRandom& rand) {
    Scheme s;
    ColorSchemeGenerator::GenerateColorScheme(rand, s.wall, s.baseboard, s.camera_bg, s.floor,
                                              s.grout, s.s1_main, s.s1_accent, s.s2_main,
                                              s.s2_accent);
    return s;
}

// LabDistanceSquared leaves the root out, so it is taken here to get Lab units: a squared distance
// of 900 becomes 30.
float LabDistance(const glm::vec4& x, const glm::vec4& y) {
    float L1, a1, b1, L2, a2, b2;
    LabColorUtilities::RGBToLab(x, L1, a1, b1);
    LabColorUtilities::RGBToLab(y, L2, a2, b2);
    return std::sqrt(LabColorUtilities::LabDistanceSquared(L1, a1, b1, L2, a2, b2));
}

// Alpha is compared along with the colour channels, so an expected colour has to state it.
void ExpectColorNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Limits are set in HSV but checked on RGB floats converted back, so a colour right on a limit may
// read slightly past it. With this slack a limit of 0.2 accepts 0.2001.
constexpr float kHsvSlack = 1e-4f;

}  // namespace

// The number of draws matters to whatever reads the same LevelRandom after the scheme: one draw
// more or less would shift its values. Several seeds are tried because the count must not vary
// with what the draws pick.
TEST(ColorSchemeGenerator, SchemeDrawsExactly162Values) {
    for (int seed : {1, 8, 30, 123456}) {
        SCOPED_TRACE(seed);
        LevelRandom used(seed), advanced(seed);
        Generate(used);
        for (int i = 0; i < 162; i++) advanced.NextDouble();
        ExpectSameState(used, advanced);
    }
}

// Exact equality is meant here, since one seed runs the same arithmetic twice. Seed 18 guards
// against a generator that ignores its source, which would pass the nine comparisons.
TEST(ColorSchemeGenerator, SameStateGivesSameColours) {
    LevelRandom a(17), b(17);
    Scheme x = Generate(a);
    Scheme y = Generate(b);
    EXPECT_EQ(x.wall, y.wall);
    EXPECT_EQ(x.baseboard, y.baseboard);
    EXPECT_EQ(x.camera_bg, y.camera_bg);
    EXPECT_EQ(x.floor, y.floor);
    EXPECT_EQ(x.grout, y.grout);
    EXPECT_EQ(x.s1_main, y.s1_main);
    EXPECT_EQ(x.s1_accent, y.s1_accent);
    EXPECT_EQ(x.s2_main, y.s2_main);
    EXPECT_EQ(x.s2_accent, y.s2_accent);

    LevelRandom c(18);
    EXPECT_NE(Generate(c).wall, x.wall);
}

TEST(ColorSchemeGenerator, ColoursKeepToTheirModeLimits) {
    int muted = 0, colourful = 0;
    for (int seed = 1; seed <= 60; seed++) {
        SCOPED_TRACE(seed);
        // The scheme's first draw picks the mode, with values below 0.5 giving a muted one. It is
        // read from a temporary source, because taking it from the source passed to Generate would
        // shift the draws and the prediction would belong to another scheme.
        bool is_muted = LevelRandom(seed).NextDouble() < 0.5;
        (is_muted ? muted : colourful)++;
        LevelRandom rand(seed);
        Scheme s = Generate(rand);

        // Muted schemes share one saturation ceiling of 0.2, while colourful ones allow 0.55 on
        // the wall, 0.4 on the floor and 0.8 on the main decoration.
        float wallSat = is_muted ? 0.2f : 0.55f;
        float floorSat = is_muted ? 0.2f : 0.4f;
        float decoSat = is_muted ? 0.2f : 0.8f;
        EXPECT_LE(ColorSchemeGenerator::GetSaturation(s.wall), wallSat + kHsvSlack);
        EXPECT_LE(ColorSchemeGenerator::GetSaturation(s.floor), floorSat + kHsvSlack);
        EXPECT_LE(ColorSchemeGenerator::GetSaturation(s.s1_main), decoSat + kHsvSlack);
        // Walls stay darker than floors in both modes: the highest wall value, 0.55, lies 0.25
        // below the lowest floor value, 0.8.
        EXPECT_GE(ColorSchemeGenerator::GetValue(s.wall), (is_muted ? 0.05f : 0.1f) - kHsvSlack);
        EXPECT_LE(ColorSchemeGenerator::GetValue(s.wall), 0.55f + kHsvSlack);
        EXPECT_GE(ColorSchemeGenerator::GetValue(s.floor), 0.8f - kHsvSlack);
        EXPECT_LE(ColorSchemeGenerator::GetValue(s.floor), 0.93f + kHsvSlack);

        for (const glm::vec4& c : {s.wall, s.baseboard, s.camera_bg, s.floor, s.grout, s.s1_main,
                                   s.s1_accent, s.s2_main, s.s2_accent}) {
            EXPECT_EQ(c.w, 1.0f);
        }
    }
    // Without these counts the loop could pass with one mode hardly tried; the 60 seeds must give
    // at least 11 schemes of each.
    EXPECT_GT(muted, 10);
    EXPECT_GT(colourful, 10);
}

// The inner fabs drops the direction and the outer one measures the error: a wall at L* 30 allows
// a baseboard at 17 to 19 or at 41 to 43.
TEST(ColorSchemeGenerator, BaseboardIsTwelveLightnessUnitsFromTheWall) {
    LevelRandom rand(5);
    Scheme s = Generate(rand);
    float La, aa, ba, Lb, ab, bb;
    LabColorUtilities::RGBToLab(s.wall, La, aa, ba);
    LabColorUtilities::RGBToLab(s.baseboard, Lb, ab, bb);
    // 12 L* units up or down unless that leaves the gamut.
    EXPECT_LE(std::fabs(std::fabs(Lb - La) - 12.0f), 1.0f);
}

// One constraint is given for three colours, so the other two come back under padded keys. The 150
// draws are three for each of 50 tries, spent in full even though no colour here has a limit to
// meet.
TEST(ColorSchemeGenerator, TriadUsesFiftyTriesAndKeysOfConstraints) {
    ColorConstraints only;
    only.Key = "a";
    LevelRandom used(9), advanced(9);
    auto colors = ColorSchemeGenerator::GetRandomTriadicColors({only}, used);
    for (int i = 0; i < 150; i++) advanced.NextDouble();
    ExpectSameState(used, advanced);

    ASSERT_EQ(colors.size(), 3u);
    ASSERT_TRUE(colors.count("a") && colors.count("Color2") && colors.count("Color3"));
    // Unlimited partners sit exactly a third and two thirds round the hue circle.
    float h = ColorSchemeGenerator::GetHue(colors["a"]);
    // The sum can pass 1, which HueDifference allows for: with h at 0.8 it is 1.133, the same
    // point on the circle as 0.133, where a plain subtraction would report a gap of 1.
    EXPECT_NEAR(ColorSchemeGenerator::HueDifference(ColorSchemeGenerator::GetHue(colors["Color2"]),
                                                    h + 1.0f / 3.0f),
                0.0f, 1e-4f);
    EXPECT_NEAR(ColorSchemeGenerator::HueDifference(ColorSchemeGenerator::GetHue(colors["Color3"]),
                                                    h + 2.0f / 3.0f),
                0.0f, 1e-4f);
}

// Partners get their hue by rotation from the base, so it can fall outside their own range: a base
// hue of 0.5 puts the second colour near 0.83, far from the 0 to 0.15 asked of it. The limits have
// to win over the exact third of a circle.
TEST(ColorSchemeGenerator, TriadPartnersAreClampedIntoTheirLimits) {
    ColorConstraints base, warm, dark;
    warm.Key = "warm";
    warm.MinHue = 0.0f;
    warm.MaxHue = 0.15f;
    dark.Key = "dark";
    dark.MaxValue = 0.3f;
    LevelRandom rand(77);
    auto colors = ColorSchemeGenerator::GetRandomTriadicColors({base, warm, dark}, rand);
    EXPECT_LE(ColorSchemeGenerator::GetHue(colors["warm"]), 0.15f + kHsvSlack);
    EXPECT_LE(ColorSchemeGenerator::GetValue(colors["dark"]), 0.3f + kHsvSlack);
}

// Padding keys are numbered by position counted from 1, not by how many were added: one given
// constraint is followed by Color2, while an empty list starts at Color1. A list longer than the
// count is cut, here from four to three.
TEST(ColorSchemeGenerator, PrepareConstraintsPadsWithNumberedDefaults) {
    ColorConstraints given;
    given.Key = "wall";
    given.MaxValue = 0.5f;
    auto c = ColorSchemeGenerator::PrepareConstraints({given}, 3);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Key, "wall");
    EXPECT_EQ(c[0].MaxValue, 0.5f);
    EXPECT_EQ(c[1].Key, "Color2");
    EXPECT_EQ(c[2].Key, "Color3");
    EXPECT_EQ(c[2].MaxValue, 1.0f);
    EXPECT_EQ(ColorSchemeGenerator::PrepareConstraints({given, given, given, given}, 3).size(), 3u);
    EXPECT_EQ(ColorSchemeGenerator::PrepareConstraints({}, 2)[0].Key, "Color1");
}

TEST(ColorSchemeGenerator, HueDifferenceAndWrap) {
    struct Case {
        float a, b, difference;
    };
    // The shorter way round is expected, so no difference exceeds 0.5: 0.95 and 0.05 are 0.9 apart
    // directly but 0.1 across the wrap. The last case starts from a hue above 1.
    for (Case c : {Case{0.95f, 0.05f, 0.1f}, Case{0.05f, 0.95f, 0.1f}, Case{0.0f, 0.5f, 0.5f},
                   Case{0.1f, 0.3f, 0.2f}, Case{1.0f, 0.0f, 0.0f}, Case{1.2f, 0.1f, 0.1f}}) {
        EXPECT_NEAR(ColorSchemeGenerator::HueDifference(c.a, c.b), c.difference, 1e-6f)
            << c.a << " " << c.b;
    }
    struct Wrap {
        float in, out;
    };
    // Results run from 0 up to but not including 1, so 1.0 becomes 0. Negative input needs a
    // floor, not a plain remainder: -2.5 minus its floor of -3 is 0.5, while fmod would give -0.5.
    for (Wrap w : {Wrap{0.25f, 0.25f}, Wrap{1.25f, 0.25f}, Wrap{-0.25f, 0.75f}, Wrap{1.0f, 0.0f},
                   Wrap{-2.5f, 0.5f}}) {
        EXPECT_NEAR(ColorSchemeGenerator::WrapHue(w.in), w.out, 1e-6f) << w.in;
    }
}

TEST(ColorSchemeGenerator, HsvConversionsBothWays) {
    struct Case {
        float h, s, v;
        glm::vec4 rgb;
    };
    // The first six rows are the corners of the hue circle, where the formula changes sector. For
    // hue 1/12, saturation 0.5 and value 0.8, red is 0.8, blue is 0.8 * (1 - 0.5) = 0.4 and green
    // lies halfway at 0.6. Grey and black have no hue to recover, so the way back must return 0.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, {1, 0, 0, 1}},          {1.0f / 6, 1.0f, 1.0f, {1, 1, 0, 1}},
        {2.0f / 6, 1.0f, 1.0f, {0, 1, 0, 1}},      {3.0f / 6, 1.0f, 1.0f, {0, 1, 1, 1}},
        {4.0f / 6, 1.0f, 1.0f, {0, 0, 1, 1}},      {5.0f / 6, 1.0f, 1.0f, {1, 0, 1, 1}},
        {0.0f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f, 1}}, {1.0f / 12, 0.5f, 0.8f, {0.8f, 0.6f, 0.4f, 1}},
        {0.0f, 0.0f, 0.0f, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
        ExpectColorNear(ColorSchemeGenerator::ColorFromHSV(c.h, c.s, c.v), c.rgb);
        float h, s, v;
        ColorSchemeGenerator::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    // Hue 1 is red like hue 0, not the last sector's magenta.
    ExpectColorNear(ColorSchemeGenerator::ColorFromHSV(1.0f, 1.0f, 1.0f), {1, 0, 0, 1});
    // Partial saturation checks the wrap too: both calls should give about (0.8, 0.4, 0.4).
    ExpectColorNear(ColorSchemeGenerator::ColorFromHSV(1.0f, 0.5f, 0.8f),
                    ColorSchemeGenerator::ColorFromHSV(0.0f, 0.5f, 0.8f));
}

TEST(ColorSchemeGenerator, MatchHueKeepsSaturationValueAndAlpha) {
    glm::vec4 original = ColorSchemeGenerator::ColorFromHSV(0.1f, 0.5f, 0.6f);
    // An alpha other than the target's 1 shows whether it was taken from the wrong colour.
    original.w = 0.25f;
    glm::vec4 target = ColorSchemeGenerator::ColorFromHSV(0.7f, 1.0f, 1.0f);
    glm::vec4 m = ColorSchemeGenerator::MatchHue(original, target);
    EXPECT_NEAR(ColorSchemeGenerator::GetHue(m), 0.7f, 1e-5f);
    EXPECT_NEAR(ColorSchemeGenerator::GetSaturation(m), 0.5f, 1e-5f);
    EXPECT_NEAR(ColorSchemeGenerator::GetValue(m), 0.6f, 1e-5f);
    EXPECT_EQ(m.w, 0.25f);
}

TEST(ColorSchemeGenerator, AdjustHsvWrapsHueAndClamps) {
    struct Case {
        float h, s, v, dh, ds, dv, eh, es, ev;
    };
    // The first two rows wrap the hue, 0.9 + 0.2 = 1.1 to 0.1 and 0.1 - 0.2 = -0.1 to 0.9. The
    // others clamp saturation and value, such as 0.9 + 0.3 to 1.
    const Case cases[] = {
        {0.9f, 0.5f, 0.5f, 0.2f, 0.0f, 0.0f, 0.1f, 0.5f, 0.5f},
        {0.1f, 0.5f, 0.5f, -0.2f, 0.0f, 0.0f, 0.9f, 0.5f, 0.5f},
        {0.3f, 0.9f, 0.95f, 0.0f, 0.3f, 0.1f, 0.3f, 1.0f, 1.0f},
        {0.3f, 0.1f, 0.2f, 0.0f, -0.3f, -0.33f, 0.0f, 0.0f, 0.0f},  // black has hue 0
    };
    for (const Case& c : cases) {
        glm::vec4 r = ColorSchemeGenerator::AdjustHSV(
            ColorSchemeGenerator::ColorFromHSV(c.h, c.s, c.v), c.dh, c.ds, c.dv);
        float h, s, v;
        ColorSchemeGenerator::RGBToHSV(r, h, s, v);
        // Hues are compared round the circle, so a rounding error that turns 0 into 0.99999 does
        // not count as a full turn.
        EXPECT_NEAR(ColorSchemeGenerator::HueDifference(h, c.eh), 0.0f, 1e-5f) << c.h;
        EXPECT_NEAR(s, c.es, 1e-5f) << c.h;
        EXPECT_NEAR(v, c.ev, 1e-5f) << c.h;
        EXPECT_EQ(r.w, 1.0f);
    }
}

TEST(ColorSchemeGenerator, RandomVariantStepsForwardAndUp) {
    for (int seed = 1; seed <= 20; seed++) {
        SCOPED_TRACE(seed);
        // From this input a variance of 0.2 takes hue to 0.6, saturation to 0.5 and value to 0.7
        // at most. Nothing wraps or clamps, so plain subtraction recovers the shares.
        glm::vec4 input = ColorSchemeGenerator::ColorFromHSV(0.4f, 0.3f, 0.5f);
        LevelRandom rand(seed), advanced(seed);
        glm::vec4 out = ColorSchemeGenerator::GetRandomVariant(input, rand, 0.2f);
        for (int i = 0; i < 3; i++) advanced.NextDouble();
        ExpectSameState(rand, advanced);
        float h, s, v;
        ColorSchemeGenerator::RGBToHSV(out, h, s, v);
        // The three shares are non-negative and add up to the variance.
        float dh = h - 0.4f, ds = s - 0.3f, dv = v - 0.5f;
        EXPECT_GE(dh, -1e-5f);
        EXPECT_GE(ds, -1e-5f);
        EXPECT_GE(dv, -1e-5f);
        EXPECT_NEAR(dh + ds + dv, 0.2f, 1e-4f);
    }
}

TEST(ColorSchemeGenerator, RandomVariantOfWhiteKeepsFullValue) {
    LevelRandom rand(4);
    glm::vec4 out = ColorSchemeGenerator::GetRandomVariant({1, 1, 1, 1}, rand, 0.3f);
    // Value is clamped at 1; white has no saturation, so it gains up to the variance.
    EXPECT_EQ(ColorSchemeGenerator::GetValue(out), 1.0f);
    EXPECT_LE(ColorSchemeGenerator::GetSaturation(out), 0.3f + 1e-5f);
}

TEST(ColorSchemeGenerator, BrightnessVariantDirectionFollowsTheDraw) {
    glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    float L0, a0, b0;
    LabColorUtilities::RGBToLab(grey, L0, a0, b0);
    for (int seed = 1; seed <= 10; seed++) {
        LevelRandom rand(seed);
        // The first draw decides the direction, darker below 0.5. A separate source predicts it so
        // that rand is still unread when the variant is made.
        bool down = LevelRandom(seed).NextDouble() < 0.5;
        float L, a, b;
        LabColorUtilities::RGBToLab(ColorSchemeGenerator::GetBrightnessVariant(grey, rand, 10.0f),
                                    L, a, b);
        EXPECT_NEAR(L, down ? L0 - 10.0f : L0 + 10.0f, 0.05f) << seed;
    }
    // A step of 40 down from white's L* of 100 ends at 60, and a step up has no room, so 60 is the
    // lower bound for either direction.
    LevelRandom rand(1);
    float L, a, b;
    LabColorUtilities::RGBToLab(
        ColorSchemeGenerator::GetBrightnessVariant({1, 1, 1, 1}, rand, 40.0f), L, a, b);
    EXPECT_GE(L, 60.0f - 0.05f);  // never beyond the L* limits, whatever the direction
}

TEST(ColorSchemeGenerator, EnsureEnoughBrightnessDifferent) {
    glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 black{0, 0, 0, 1};
    glm::vec4 white{1, 1, 1, 1};
    glm::vec4 lightGrey{0.6f, 0.6f, 0.6f, 1.0f};

    // Already far enough: unchanged, alpha included.
    glm::vec4 translucent = black;
    translucent.w = 0.5f;
    // Black and white are 100 L* apart, so the colour must come back exactly. A needless trip
    // through Lab would round it and set alpha to 1.
    EXPECT_EQ(ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(translucent, white, 30.0f),
              translucent);

    float Lgrey, Llight, a, b;
    LabColorUtilities::RGBToLab(grey, Lgrey, a, b);
    LabColorUtilities::RGBToLab(lightGrey, Llight, a, b);
    glm::vec4 nearWhite{0.97f, 0.97f, 0.97f, 1.0f};
    // The push is 30 from the main colour's own L*, towards the side that ends up farther.
    struct Case {
        glm::vec4 main, other;
        float expectedL;
    };
    // For lightGrey against grey, L* is about 63 against 53: going up gives 93, 40 away, while
    // going down gives 33, only 20 away. White against nearWhite, at about 97, gains under 3 going
    // up but 27 going down to 70.
    const Case cases[] = {
        {grey, grey, Lgrey - 30.0f},        // a tie goes darker
        {lightGrey, grey, Llight + 30.0f},  // already lighter: lighter still
        {grey, lightGrey, Lgrey - 30.0f},   // already darker: darker still
        {white, white, 70.0f},              // cannot go lighter
        {black, black, 30.0f},              // cannot go darker
        {white, nearWhite, 70.0f},          // lighter is cut at 100, darker is farther
    };
    for (const Case& c : cases) {
        glm::vec4 r = ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(c.main, c.other, 30.0f);
        float L, ra, rb;
        LabColorUtilities::RGBToLab(r, L, ra, rb);
        EXPECT_NEAR(L, c.expectedL, 0.05f);
        EXPECT_EQ(r.w, 1.0f);
    }
    // Equal colours end up exactly the asked distance apart.
    EXPECT_NEAR(
        LabDistance(ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(grey, grey, 30.0f), grey),
        30.0f, 0.05f);
}

// Text that already reads keeps its colour; grey on grey moves in lightness only as far as it
// must; where no lightness reaches the ratio, black or white, whichever contrasts more.
TEST(ColorSchemeGenerator, EnsureReadableOnReachesTheContrastRatio) {
    // The alpha of 0.8 shows whether a recoloured text keeps its transparency.
    const glm::vec4 grey{0.45f, 0.45f, 0.47f, 1.0f}, greyish{0.5f, 0.52f, 0.5f, 0.8f};
    const glm::vec4 white{1, 1, 1, 1}, navy{0.1f, 0.1f, 0.4f, 1};
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, the largest possible, and equal colours give 1.
    EXPECT_NEAR(LabColorUtilities::ContrastRatio(white, {0, 0, 0, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(LabColorUtilities::ContrastRatio(grey, grey), 1.0f, 1e-6f);
    EXPECT_EQ(ColorSchemeGenerator::EnsureReadableOn(navy, white, 4.5f), navy);

    struct Case {
        glm::vec4 text, background;
        float ratio;
    };
    const Case cases[] = {{greyish, grey, 4.5f}, {grey, greyish, 3.0f}, {navy, navy, 4.5f}};
    for (const Case& c : cases) {
        const glm::vec4 r = ColorSchemeGenerator::EnsureReadableOn(c.text, c.background, c.ratio);
        const float got = LabColorUtilities::ContrastRatio(r, c.background);
        EXPECT_GE(got, c.ratio);
        EXPECT_LT(got, c.ratio * 1.1f);  // the nearest lightness that reads, not the extreme
        EXPECT_EQ(r.w, c.text.w);
        float L, a, b, L0, a0, b0;
        LabColorUtilities::RGBToLab(r, L, a, b);
        LabColorUtilities::RGBToLab(c.text, L0, a0, b0);
        // The a and b axes may drift slightly but not jump, which shows that the contrast came
        // from lightness and the tint was kept.
        EXPECT_NEAR(a, a0, 3.0f);
        EXPECT_NEAR(b, b0, 3.0f);
    }
    // 7:1 on mid grey: no colour reaches it, black comes closest.
    const glm::vec4 mid{0.54f, 0.54f, 0.54f, 1.0f};
    // Against this grey black reaches a ratio of about 6.1 and white about 3.5, so black is taken
    // although it misses 7. The text's alpha is kept here as well.
    EXPECT_EQ(ColorSchemeGenerator::EnsureReadableOn(greyish, mid, 7.0f),
              glm::vec4(0, 0, 0, greyish.w));
}
