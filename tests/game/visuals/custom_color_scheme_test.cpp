/*
 * Checks that RandomTriad holds the colours that GetRandomTriadicColors gives for the keys color1,
 * color2 and color3, in that order, and that it takes the same number of draws, which the 60
 * samples at the end confirm.
 */
#include "game/visuals/custom_color_scheme.h"

#include <gtest/gtest.h>

#include "game/level/level_random.h"
#include "game/visuals/color_scheme_generator.h"

TEST(CustomColorScheme, RandomTriadIsTheKeyedTriadInOrder) {
    LevelRandom a(83), b(83);
    CustomColorScheme scheme = CustomColorScheme::RandomTriad(a);
    std::vector<ColorConstraints> c(3);
    c[0].Key = "color1";
    c[1].Key = "color2";
    c[2].Key = "color3";
    auto expected = ColorSchemeGenerator::GetRandomTriadicColors(c, b);
    ASSERT_EQ(scheme.Colors.size(), 3u);
    EXPECT_EQ(scheme.Colors[0], expected["color1"]);
    EXPECT_EQ(scheme.Colors[1], expected["color2"]);
    EXPECT_EQ(scheme.Colors[2], expected["color3"]);
    for (int i = 0; i < 60; i++) ASSERT_EQ(a.NextDouble(), b.NextDouble());
}
