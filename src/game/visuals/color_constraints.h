#pragma once
#include <string>

// HSV limits for one colour of a generated triad; all ranges are in [0, 1].
struct ColorConstraints {
    std::string Key = "Color";
    float MinHue = 0.0f;
    float MaxHue = 1.0f;
    float MinSaturation = 0.0f;
    float MaxSaturation = 1.0f;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
};
