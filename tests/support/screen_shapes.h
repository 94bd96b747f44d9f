#pragma once
#include <glm/vec2.hpp>

// The screen shapes every screen is looked at in: 16:9, a phone and a tablet.
struct ScreenShape {
    const char* name;
    glm::ivec2 size;
};
inline constexpr ScreenShape kScreenShapes[] = {
    {"16x9", {1280, 720}}, {"phone", {2160, 1000}}, {"tablet", {1440, 1000}}};
