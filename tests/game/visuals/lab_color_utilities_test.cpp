/*
 * Checks the conversions between sRGB and Lab against known colours, by round trip and at the
 * joints of the transfer curve. Lightness runs from 0 to 100 and greys have a and b at 0, which
 * other colour code relies on when it moves lightness alone.
 */
#include "game/visuals/lab_color_utilities.h"

#include <gtest/gtest.h>

TEST(LabColorUtilities, KnownColours) {
    struct Case {
        glm::vec4 rgb;
        float L, a, b;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, 100.0f, 0.0f, 0.0f},          {{0, 0, 0, 1}, 0.0f, 0.0f, 0.0f},
        {{0.5f, 0.5f, 0.5f, 1}, 53.39f, 0.0f, 0.0f}, {{1, 0, 0, 1}, 53.24f, 80.09f, 67.20f},
        {{0, 0, 1, 1}, 32.30f, 79.19f, -107.86f},
    };
    for (const Case& c : cases) {
        float L, a, b;
        LabColorUtilities::RGBToLab(c.rgb, L, a, b);
        EXPECT_NEAR(L, c.L, 0.05f) << c.rgb.x << c.rgb.y << c.rgb.z;
        EXPECT_NEAR(a, c.a, 0.1f);
        EXPECT_NEAR(b, c.b, 0.1f);
    }
}

TEST(LabColorUtilities, RoundTripAndClamping) {
    for (glm::vec4 c : {glm::vec4{0.2f, 0.4f, 0.6f, 1}, glm::vec4{0.9f, 0.1f, 0.3f, 1},
                        glm::vec4{0.01f, 0.02f, 0.0f, 1}, glm::vec4{0.5f, 0.5f, 0.5f, 1}}) {
        float L, a, b;
        LabColorUtilities::RGBToLab(c, L, a, b);
        glm::vec4 back = LabColorUtilities::LabToRGB(L, a, b);
        EXPECT_NEAR(back.x, c.x, 2e-3f);
        EXPECT_NEAR(back.y, c.y, 2e-3f);
        EXPECT_NEAR(back.z, c.z, 2e-3f);
        EXPECT_EQ(back.w, 1.0f);
    }
    // Out-of-gamut colours come back clamped into [0, 1].
    glm::vec4 vivid = LabColorUtilities::LabToRGB(90.0f, -120.0f, 120.0f);
    // Strong green at high lightness lies outside sRGB, so without clamping some channels would
    // leave the range.
    for (float ch : {vivid.x, vivid.y, vivid.z}) {
        EXPECT_GE(ch, 0.0f);
        EXPECT_LE(ch, 1.0f);
    }
}

TEST(LabColorUtilities, TransferCurveBranches) {
    // 0.04045 and 0.0031308 are the last inputs of the straight part of each curve; the 0.5 and
    // 0.21404 checks use the power part.
    EXPECT_FLOAT_EQ(LabColorUtilities::SRGBToLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(LabColorUtilities::SRGBToLinear(0.5f), 0.21404f, 1e-5f);
    EXPECT_FLOAT_EQ(LabColorUtilities::LinearToSRGB(0.0031308f), 12.92f * 0.0031308f);
    EXPECT_NEAR(LabColorUtilities::LinearToSRGB(0.21404f), 0.5f, 1e-5f);
    // The differences are 3, 4 and 0, so the sum of squares is 9 + 16 = 25.
    EXPECT_FLOAT_EQ(LabColorUtilities::LabDistanceSquared(1, 2, 3, 4, 6, 3), 25.0f);
}
