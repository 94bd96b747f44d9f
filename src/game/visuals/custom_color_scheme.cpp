/*
 * Gets a triad as a map and flattens it into slots by key; the three keys must differ, or colours
 * would merge.
 */
#include "game/visuals/custom_color_scheme.h"

#include "game/visuals/color_scheme_generator.h"

CustomColorScheme CustomColorScheme::RandomTriad(LevelRandom& rand) {
    std::vector<ColorConstraints> constraints(3);
    constraints[0].Key = "color1";
    constraints[1].Key = "color2";
    constraints[2].Key = "color3";
    auto colors = ColorSchemeGenerator::GetRandomTriadicColors(constraints, rand);
    return {{colors["color1"], colors["color2"], colors["color3"]}};
}
