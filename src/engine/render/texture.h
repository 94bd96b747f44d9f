#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/bitmap.h"

namespace hw {

enum class TextureFormat { Rgba8, R8 };
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

// Pixels in memory (row 0 = top, sampled at v = 0); the renderer uploads them when first drawn
// and again after every change. Where one renderer draws for the whole run (the game), the
// pixels are let go once uploaded, so the picture is not held twice.
class Texture {
public:
    Texture(TextureFormat format, int width, int height, std::vector<uint8_t> pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> from_image(Bitmap image);
    static std::shared_ptr<Texture> from_rgba(int width, int height, std::span<const uint8_t> rgba);
    // Single channel, e.g. a glyph atlas sampled as alpha or as a distance field.
    static std::shared_ptr<Texture> from_r8(int width, int height, std::span<const uint8_t> values);
    // A missing or damaged file is logged and gives a 1x1 white texture.
    static std::shared_ptr<Texture> load_png(const std::filesystem::path& path);

    // Replaces a rectangle of pixels (same format); out-of-range parts are clipped.
    void update(int x, int y, int width, int height, std::span<const uint8_t> pixels);

    TextureFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Empty once let go after the upload.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool pixels_released() const { return pixels_released_; }
    // The renderer's call after uploading: frees the pixels when the run lets them go.
    void uploaded() const;
    // Whether uploaded textures keep their pixels (the default: tests draw the same textures
    // with renderer after renderer). The game's single renderer turns it off.
    static void keep_pixels_after_upload(bool keep);
    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    void set_filter(TextureFilter f);
    void set_wrap(TextureWrap w);
    // Smaller copies for drawing far away (floors seen at a slant); off by default, since they
    // blur lines and interface pictures.
    bool mipmaps() const { return mipmaps_; }
    void set_mipmaps(bool on);

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    TextureFormat format_;
    int width_, height_;
    // A staging copy: the renderer may let it go (through a const texture) once uploaded.
    mutable std::vector<uint8_t> pixels_;
    mutable bool pixels_released_ = false;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    bool mipmaps_ = false;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace hw
