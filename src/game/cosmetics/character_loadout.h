#pragma once
#include <cstdint>
#include <string>

// A complete outfit for one character of the roster, with who they are.
struct CharacterLoadout {
    std::string Name;
    int32_t Age = 0;
    std::string IQ;
    std::string Description;
    std::string Eyes;
    std::string Mouth;
    std::string Hair;
    std::string Body;
    std::string IntroAnimation;
    int32_t EyesVariant = 0;
    int32_t MouthVariant = 0;
    int32_t HairVariant = 0;
    int32_t BodyVariant = 0;
    int32_t IntroVariant = 0;
    std::string Gender;

    bool operator==(const CharacterLoadout&) const = default;
};
