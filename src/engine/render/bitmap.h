#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <vector>

namespace hw {

// An RGBA8 picture in memory; row 0 is the top row.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 pixel(int x, int y) const;
    void set_pixel(int x, int y, glm::u8vec4 colour);

    // Both log a line and return false / nothing on failure.
    bool save_png(const std::filesystem::path& path) const;
    static std::optional<Bitmap> load_png(const std::filesystem::path& path);
    static std::optional<Bitmap> decode_png(std::span<const uint8_t> bytes);
};

}  // namespace hw
