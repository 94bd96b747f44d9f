#pragma once
#include <glm/vec4.hpp>
#include <vector>

class LevelRandom;

// Colours that override an item's own colours on one character (bosses and their minions);
// slot i takes the hue of Colors[i mod Colors.size()]. Holds at least one colour when used.
struct CustomColorScheme {
    std::vector<glm::vec4> Colors;

    // A boss's colours: an unconstrained triad (150 draws) keyed "color1" to "color3", in
    // that order.
    static CustomColorScheme RandomTriad(LevelRandom& rand);
};
