/*
 * Checks how a colour scheme is spread over the scenery templates, floor tiles, cashier character
 * and background, and how the background's radial gradient is turned into pixels. DistinctScheme
 * feeds the scenery tests with recognisable colours, so the expected tables can name scheme fields
 * instead of numbers. The gradient test stands apart: it passes its own two colours and inspects
 * the bytes.
 */
#include "game/visuals/scenery_coloring.h"

#include <gtest/gtest.h>

#include "game/visuals/color_scheme_generator.h"
#include "game/visuals/radial_gradient_generator.h"

namespace {
// Every field a different colour, so that a swapped field shows.
ColorSchemeHolder DistinctScheme() {
    ColorSchemeHolder h;
    h.wall_col = {0.1f, 0, 0, 1};
    h.wall_baseboard_col = {0.2f, 0, 0, 1};
    // The background needs a real hue and a value of 0.9, because later tests shift its value and
    // check that the hue survives.
    h.camera_bg_col = {0.3f, 0.6f, 0.9f, 1};
    h.style1_floor = {0.4f, 0, 0, 1};
    h.style1_grout = {0.5f, 0, 0, 1};
    h.style1_decorativeMain = {0.6f, 0, 0, 1};
    h.style1_decorativeAccent = {0.7f, 0, 0, 1};
    h.style2_decorativeMain = {0.8f, 0, 0, 1};
    h.style2_decorativeAccent = {0.9f, 0, 0, 1};
    return h;
}
}  // namespace

TEST(SceneryColoring, TemplatesInBuildOrderWithTheirColours) {
    ColorSchemeHolder s = DistinctScheme();
    using K = SceneryTemplateKind;
    struct Row {
        K kind;
        int index;
        int style;
        std::vector<glm::vec4> colors;
    };
    // The order is part of what is checked. The wall appears once, under style 1; the two shelves,
    // the wall unit and the cashier then repeat for style 2 with the same indices. Their wall and
    // baseboard colours stay the same and only the decorative pair changes. The cashier takes the
    // accent before the main colour, unlike the two-tone shelf.
    const std::vector<Row> expected = {
        {K::wall, 2, 1, {s.wall_col, s.wall_baseboard_col}},
        {K::one_tone_shelf, 3, 1, {s.style1_decorativeMain}},
        {K::two_tone_shelf, 1, 1, {s.style1_decorativeMain, s.style1_decorativeAccent}},
        {K::wall_unit, 4, 1, {s.wall_col, s.wall_baseboard_col, s.wall_col}},
        {K::cashier,
         6,
         1,
         {s.wall_col, s.style1_decorativeAccent, s.style1_decorativeMain, s.wall_baseboard_col}},
        {K::one_tone_shelf, 3, 2, {s.style2_decorativeMain}},
        {K::two_tone_shelf, 1, 2, {s.style2_decorativeMain, s.style2_decorativeAccent}},
        {K::wall_unit, 4, 2, {s.wall_col, s.wall_baseboard_col, s.wall_col}},
        {K::cashier,
         6,
         2,
         {s.wall_col, s.style2_decorativeAccent, s.style2_decorativeMain, s.wall_baseboard_col}},
    };
    std::vector<SceneryTemplateColoring> actual = SceneryColoring::ColoredTemplates(s);
    // The loop indexes both lists by the expected size, so a shorter result has to stop the test
    // here.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].template_index, expected[i].index);
        EXPECT_EQ(actual[i].room_style, expected[i].style);
        EXPECT_EQ(actual[i].colors, expected[i].colors);
    }
    EXPECT_EQ(SceneryColoring::FloorTileColors(s),
              (std::vector<glm::vec4>{s.style1_floor, s.style1_grout}));
}

TEST(SceneryColoring, CashierCharacterAndBackground) {
    ColorSchemeHolder s = DistinctScheme();
    CashierCharacterColors c =
        SceneryColoring::CashierCharacter(s.style1_decorativeMain, s.camera_bg_col);
    EXPECT_EQ(c._Col1, s.camera_bg_col);
    EXPECT_EQ(c._Col2, s.style1_decorativeMain);
    // The third colour is the background darkened by 0.33 in value, here from 0.9 to 0.57.
    EXPECT_NEAR(ColorSchemeGenerator::GetValue(c._Col3),
                ColorSchemeGenerator::GetValue(s.camera_bg_col) - 0.33f, 1e-5f);

    BackgroundGradientColors g = SceneryColoring::BackgroundGradient(s);
    EXPECT_NEAR(ColorSchemeGenerator::GetValue(g.inner), 1.0f, 1e-6f);  // 0.9 + 0.3, clamped
    // The outer colour is the background's 0.9 lowered by 0.05.
    EXPECT_NEAR(ColorSchemeGenerator::GetValue(g.outer), 0.85f, 1e-5f);
    EXPECT_NEAR(ColorSchemeGenerator::GetHue(g.inner),
                ColorSchemeGenerator::GetHue(s.camera_bg_col), 1e-5f);
}

TEST(RadialGradientGenerator, CentreIsInnerAndCornersAreOuter) {
    glm::vec4 inner{1.0f, 0.5f, 0.0f, 1.0f};
    glm::vec4 outer{0.2f, 0.0f, 0.6f, 0.0f};
    RadialGradientPixels p = RadialGradientGenerator::GeneratePixels(64, inner, outer);
    ASSERT_EQ(p.size, 64);
    ASSERT_EQ(p.rgba.size(), 64u * 64u * 4u);
    auto pixel = [&](int x, int y) {
        // Pixels lie row by row with four bytes each, so (10, 20) starts at byte (20 * 64 + 10) *
        // 4 = 5160.
        const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        return std::vector<int>{q[0], q[1], q[2], q[3]};
    };
    // With an even size the centre falls between pixels 31 and 32, so these four surround it
    // without touching it and are only close to the inner colour.
    for (auto [x, y] : {std::pair{31, 31}, {32, 31}, {31, 32}, {32, 32}}) {
        std::vector<int> c = pixel(x, y);
        EXPECT_NEAR(c[0], 255, 6);
        EXPECT_NEAR(c[1], 128, 4);
        EXPECT_NEAR(c[2], 0, 3);
        EXPECT_NEAR(c[3], 255, 6);
    }
    // The outer colour in bytes: 0.2 * 255 = 51 and 0.6 * 255 = 153. Corners must match exactly,
    // alpha 0 included.
    const std::vector<int> outerBytes{51, 0, 153, 0};
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
        EXPECT_EQ(pixel(x, y), outerBytes) << x << "," << y;
    }
    // Symmetric about the centre: mirrored pixels match.
    EXPECT_EQ(pixel(10, 20), pixel(53, 43));
    // Size 0 has to give an empty buffer.
    EXPECT_TRUE(RadialGradientGenerator::GeneratePixels(0, inner, outer).rgba.empty());
}
