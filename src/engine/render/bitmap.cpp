/*
 * Creates, edits, loads and saves pictures held as tightly packed RGBA bytes, row after row.
 * Loading reads the file under a size limit and hands the bytes to the decoder, which can also be
 * called on bytes already in memory. The decoder checks the header before it decodes pixels, then
 * copies the result into the bitmap's own storage.
 */
#include "engine/render/bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"

namespace hw {
namespace {

// Larger pictures are refused rather than risking a huge allocation from a damaged header.
constexpr int kMaxSide = 16384;
constexpr std::uintmax_t kMaxPngBytes = 256u << 20;

}  // namespace

Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
    if (w <= 0 || h <= 0) {
        width = height = 0;
        return;
    }
    // Widened before multiplying: 32768 x 32768 x 4 is 2^32, which would overflow int.
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.x;
        rgba[i + 1] = fill.y;
        rgba[i + 2] = fill.z;
        rgba[i + 3] = fill.w;
    }
}

glm::u8vec4 Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Byte offset of the pixel: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::set_pixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.x;
    p[1] = c.y;
    p[2] = c.z;
    p[3] = c.w;
}

bool Bitmap::save_png(const std::filesystem::path& path) const {
    if (empty()) {
        log::error("Cannot save an empty image to " + path.string());
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::error("Could not write PNG " + path.string());
        return false;
    }
    return true;
}

std::optional<Bitmap> Bitmap::load_png(const std::filesystem::path& path) {
    FileBytes file = read_file_checked(path, kMaxPngBytes);
    if (!file.bytes) {
        log::error("The image " + path.string() + " " + file.problem);
        return std::nullopt;
    }
    auto image = decode_png(
        std::span(reinterpret_cast<const uint8_t*>(file.bytes->data()), file.bytes->size()));
    if (!image) log::error("Could not decode image " + path.string());
    return image;
}

std::optional<Bitmap> Bitmap::decode_png(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so a longer buffer has to be refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    // Reads the header alone, so that an oversized picture is turned away before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide) {
        return std::nullopt;
    }
    // The final 4 asks stb for RGBA whatever the file stores; `channels` receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Bitmap image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    // stb owns this buffer, so it is released once the pixels have been copied.
    stbi_image_free(pixels);
    return image;
}

}  // namespace hw
