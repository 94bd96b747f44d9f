#pragma once
#include <cstdlib>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

// The screen shapes every screen is looked at in: 16:9, a phone and a tablet.
struct ScreenShape {
    const char* name;
    glm::ivec2 size;
};
inline constexpr ScreenShape kScreenShapes[] = {
    {"16x9", {1280, 720}}, {"phone", {2160, 1000}}, {"tablet", {1440, 1000}}};

// The shapes a picture-saving test goes through: all, or the one HW_SHOTS_SHAPE names ("phone").
inline std::vector<ScreenShape> ShotShapes() {
    const char* only = std::getenv("HW_SHOTS_SHAPE");
    std::vector<ScreenShape> shapes;
    for (const ScreenShape& s : kScreenShapes)
        if (!only || std::string_view(only) == s.name) shapes.push_back(s);
    return shapes;
}
