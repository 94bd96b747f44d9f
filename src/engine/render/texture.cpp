/*
 * Holds a texture's pixels in memory and counts their changes for whoever uploads them. The
 * factories all end in the constructor, which makes the buffer exactly width x height x channels
 * bytes, and update relies on that when it computes offsets. Changes to pixels or sampling
 * settings raise version_, while id_ stays the same for the texture's life. A process-wide flag
 * decides whether uploaded() empties the buffer, after which update refuses to write.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/gpu_resource.h"

namespace hw {
namespace {

size_t channels(TextureFormat f) {
    return f == TextureFormat::Rgba8 ? 4 : 1;
}

bool& keep_pixels() {
    static bool keep = true;
    return keep;
}

}  // namespace

Texture::Texture(TextureFormat format, int width, int height, std::vector<uint8_t> pixels)
    : format_(format),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(std::move(pixels)),
      id_(next_gpu_resource_id()) {
    const size_t need = static_cast<size_t>(width_) * height_ * channels(format_);
    // The check uses the sizes as given, not as clamped: 0 x 5 in Rgba8 becomes 1 x 5, 20 bytes of
    // 255. Empty pixels with a positive size turn white without a warning, which makes them a way
    // to ask for a blank texture.
    if (pixels_.size() != need || width <= 0 || height <= 0) {
        if (!pixels_.empty() || width <= 0 || height <= 0)
            log::warning("Texture data does not match its size; filled with white");
        pixels_.assign(need, 255);
    }
}

Texture::~Texture() {
    release_gpu_resource(id_);
}

void Texture::uploaded() const {
    if (keep_pixels()) return;
    pixels_ = {};
    pixels_released_ = true;
}

void Texture::keep_pixels_after_upload(bool keep) {
    keep_pixels() = keep;
}

std::shared_ptr<Texture> Texture::from_image(Bitmap image) {
    return std::make_shared<Texture>(TextureFormat::Rgba8, image.width, image.height,
                                     std::move(image.rgba));
}

std::shared_ptr<Texture> Texture::from_rgba(int width, int height, std::span<const uint8_t> rgba) {
    return std::make_shared<Texture>(TextureFormat::Rgba8, width, height,
                                     std::vector<uint8_t>(rgba.begin(), rgba.end()));
}

std::shared_ptr<Texture> Texture::from_r8(int width, int height, std::span<const uint8_t> values) {
    return std::make_shared<Texture>(TextureFormat::R8, width, height,
                                     std::vector<uint8_t>(values.begin(), values.end()));
}

std::shared_ptr<Texture> Texture::load_png(const std::filesystem::path& path) {
    if (auto image = Bitmap::load_png(path)) return from_image(std::move(*image));
    return std::make_shared<Texture>(TextureFormat::Rgba8, 1, 1,
                                     std::vector<uint8_t>{255, 255, 255, 255});
}

void Texture::update(int x, int y, int w, int h, std::span<const uint8_t> pixels) {
    const size_t ch = channels(format_);
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h * ch) {
        log::warning("Texture update with too few pixels ignored");
        return;
    }
    // With the buffer emptied there is nothing to write into, so this must come before the copy
    // below.
    if (pixels_released_) {
        log::warning("Texture update ignored: its pixels were let go once uploaded");
        return;
    }
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; row++) {
        // The source steps by w and the texture by width_. With x = -2 and w = 5, x0 is 0 and x1
        // at most 3, so each row skips two source pixels and copies up to three.
        const uint8_t* src = pixels.data() + (static_cast<size_t>(row - y) * w + (x0 - x)) * ch;
        uint8_t* dst = pixels_.data() + (static_cast<size_t>(row) * width_ + x0) * ch;
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * ch);
    }
    version_++;
}

void Texture::set_filter(TextureFilter f) {
    filter_ = f;
    // The pixels are the same, but the world cache's material digest includes the version, so a
    // new filter makes it draw the affected items again.
    version_++;
}

void Texture::set_mipmaps(bool on) {
    mipmaps_ = on;
    version_++;
}

void Texture::set_wrap(TextureWrap w) {
    wrap_ = w;
    version_++;
}

}  // namespace hw
