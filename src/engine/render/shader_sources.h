#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// GLSL bodies written to compile both as "#version 330 core" and as "#version 300 es"; the
// header with the version line is added when compiling.
struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

std::optional<ShaderSource> shader_source(std::string_view program);
std::string shader_header(bool gles);

}  // namespace hw
