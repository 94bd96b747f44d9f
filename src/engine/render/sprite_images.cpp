/*
 * Turns a sprite name into a texture and the part of it to draw. load_sprite finds the picture
 * file, has load_picture decode it unless the texture store already holds it, then adds either the
 * nine-slice border or the cell of a sheet. Vector pictures have more texels than their natural
 * size, so sizes, borders and cells stay in natural units and are multiplied by the scale only
 * where texels are meant. install_sprite_loader connects this to the sprite registry and the text
 * engine.
 */
#include "engine/render/sprite_images.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"
#include "engine/platform/picture_cache.h"
#include "engine/platform/resources.h"
#include "engine/platform/sdl_library.h"
#include "engine/platform/shared_library.h"
#include "engine/render/svg_size.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text/text_engine.h"
#include "engine/ui/ui_system.h"

namespace hw {
namespace {

// Interface pictures are drawn at twice their natural size: crisp on a 4K screen too.
constexpr float kSvgScale = 2.0f;
// The largest picture is a few hundred pixels a side; anything far past that is a damaged file.
constexpr int kMaxSvgSide = 4096;
// 64 MiB, or 67,108,864 bytes, which fits the int that draw_svg casts the size to.
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;

// SDL_image is only wanted while the picture cache lacks a drawing.
SDL_Surface* draw_svg(const std::string& bytes, int width, int height, std::string& problem) {
    static SharedLibrary library("libSDL2_image-2.0.so.0");
    // Looked up once: if it fails on the first call, every later call reports the failure without
    // trying again.
    static const auto load = library.function<decltype(IMG_LoadSizedSVG_RW)>("IMG_LoadSizedSVG_RW");
    if (!load) {
        problem = library.error();
        return nullptr;
    }
    // The stream reads straight from `bytes` without copying, so the string must live until the
    // stream is closed below.
    SDL_RWops* rw = sdl().RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? load(rw, width, height) : nullptr;
    if (rw) sdl().RWclose(rw);
    if (!surface) problem = sdl().GetError();
    return surface;
}

// The surface's pixels, freed: the vector drawer's own format needs no conversion.
std::optional<PictureCache::Picture> from_surface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = surface;
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order the
    // picture wants.
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
        // Conversion makes a second surface, so the first is freed whether or not it worked, and
        // only one is left to free at the end.
        rgba = sdl().ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        sdl().FreeSurface(surface);
        if (!rgba) return std::nullopt;
    }
    PictureCache::Picture img;
    img.width = rgba->w;
    img.height = rgba->h;
    const size_t row_bytes = static_cast<size_t>(img.width) * 4;
    img.rgba.resize(row_bytes * img.height);
    for (int y = 0; y < img.height; y++) {
        // Rows may be padded, with a pitch above width * 4, so they are copied one by one to leave
        // the padding out.
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + row_bytes, img.rgba.begin() + static_cast<ptrdiff_t>(y * row_bytes));
    }
    sdl().FreeSurface(rgba);
    return img;
}

// In the sheet's natural units from its top left, not in texels.
struct SheetCell {
    float x, y, w, h;
};

// Reads the sheet's list afresh on each call and returns the first line with that name. Lines that
// do not parse are passed over, and a name that is not listed gives nullopt without a warning.
std::optional<SheetCell> find_cell(const std::filesystem::path& sheet_file, std::string_view cell) {
    FileBytes file = read_file_checked(sheet_file, 1u << 20);
    if (!file.bytes) {
        log::warning("The sprite sheet " + sheet_file.string() + " " + file.problem +
                     "; its cell " + log::outside(cell) + " is not drawn");
        return std::nullopt;
    }
    LineReader lines(*file.bytes);
    while (const std::optional<std::string_view> line = lines.next()) {
        if (line->empty() || line->front() == '#') continue;
        std::istringstream ls{std::string(*line)};
        std::string name;
        SheetCell c{};
        if (ls >> name >> c.x >> c.y >> c.w >> c.h && name == cell) return c;
    }
    return std::nullopt;
}

// Nine-slice borders listed in Sprites/borders.txt, read again when the file changes; a missing
// file or damaged line is logged once per reading, and those sprites stretch whole.
glm::vec4 border_of(std::string_view sprite) {
    struct Table {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        std::map<std::string, glm::vec4, std::less<>> borders;
        bool read = false;
    };
    static std::mutex mutex;
    static Table table;
    const std::optional<std::filesystem::path> path = safe_asset_path("Sprites/borders.txt");
    if (!path) return glm::vec4(0.0f);
    std::error_code ec;
    // Taken before the file is read: a change in between leaves an older time in the table, and
    // the next call reads again. For a missing file the time is the fixed value that signals an
    // error, so it compares equal next time and the warning is not repeated.
    const auto time = std::filesystem::last_write_time(*path, ec);
    std::lock_guard lock(mutex);
    if (!table.read || table.path != *path || table.time != time) {
        // Marked as read before trying, so a failure is remembered too.
        table = Table{*path, time, {}, true};
        FileBytes file = read_file_checked(*path, 1u << 20);
        if (!file.bytes) {
            log::warning("The nine-slice borders " + path->string() + " " + file.problem +
                         "; pictures stretch without borders");
        } else {
            LineReader lines(*file.bytes);
            while (const std::optional<std::string_view> line = lines.next()) {
                if (line->empty() || line->front() == '#') continue;
                std::istringstream ls{std::string(*line)};
                std::string name, rest;
                glm::vec4 v(0.0f);
                // Needs a name and exactly four numbers; a further word refuses the line. One
                // infinite or NaN value makes the sum non-finite, so a single test covers all
                // four.
                if (!(ls >> name >> v.x >> v.y >> v.z >> v.w) || (ls >> rest) ||
                    !std::isfinite(v.x + v.y + v.z + v.w) || std::min({v.x, v.y, v.z, v.w}) < 0) {
                    log::warning("Sprites/borders.txt line " + std::to_string(lines.number()) +
                                 " is not \"name left bottom right top\": " + log::outside(*line));
                    continue;
                }
                // When a name is listed twice, the later line wins.
                table.borders[name] = v;
            }
        }
    }
    const auto it = table.borders.find(sprite);
    return it == table.borders.end() ? glm::vec4(0.0f) : it->second;
}

// The one colour of the texels inside `border` (left, bottom, right, top in texels), if they
// all share it.
// A texture that let its pixels go once uploaded is not looked into: its middle is sampled.
std::optional<glm::vec4> flat_middle(const Texture& texture, glm::vec4 border) {
    if (texture.format() != TextureFormat::Rgba8 || texture.pixels_released()) return std::nullopt;
    const int w = texture.width(), h = texture.height();
    // Borders are rounded up so that a texel partly under one is left out: 64 wide with 10.5 on
    // both sides checks columns 11 to 52.
    const int x0 = static_cast<int>(std::ceil(border.x)),
              x1 = w - static_cast<int>(std::ceil(border.z));
    // Row 0 is the top of the picture, so the first row comes from the top border (w) and the last
    // from the bottom one (y).
    const int y0 = static_cast<int>(std::ceil(border.w)),
              y1 = h - static_cast<int>(std::ceil(border.y));
    // Borders that meet or cross leave no middle to look at.
    if (x0 >= x1 || y0 >= y1) return std::nullopt;
    const std::vector<uint8_t>& px = texture.pixels();
    const auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    const uint8_t* first = at(x0, y0);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (!std::equal(first, first + 4, at(x, y))) return std::nullopt;
    return glm::vec4(first[0], first[1], first[2], first[3]) / 255.0f;
}

}  // namespace

// The extension alone picks the decoder: exactly ".svg" is drawn as a vector picture and
// everything else is taken for a PNG, for which `scale` has no effect.
std::optional<Bitmap> load_picture(const std::filesystem::path& file, float scale) {
    FileBytes read = read_file_checked(file, kMaxPictureBytes);
    if (!read.bytes) {
        log::warning("The picture " + file.string() + " " + read.problem);
        return std::nullopt;
    }
    const std::string& bytes = *read.bytes;
    std::optional<Bitmap> img;
    if (file.extension() == ".svg") {
        const std::optional<glm::dvec2> natural = svg_natural_size(bytes);
        if (!natural) {
            log::warning("The picture " + file.string() +
                         " declares no size in pixels (width and height, or a viewBox)");
            return std::nullopt;
        }
        const glm::dvec2 size = *natural * static_cast<double>(scale);
        // At a scale of 2, a drawing of 300 by 150 becomes 600 by 300 pixels, and natural sides
        // above 2048 are refused.
        if (size.x > kMaxSvgSide || size.y > kMaxSvgSide || size.x < 1 || size.y < 1) {
            // The cap of 1e15 keeps the cast to an integer defined when a file declares an
            // enormous size.
            log::warning("The picture " + file.string() + " asks for " +
                         std::to_string(static_cast<long long>(std::min(size.x, 1e15))) + "x" +
                         std::to_string(static_cast<long long>(std::min(size.y, 1e15))) +
                         " pixels; at most " + std::to_string(kMaxSvgSide) + " a side");
            return std::nullopt;
        }
        // Drawing a vector picture takes milliseconds; its pixels are kept by its text and size.
        const std::string recipe = "svg 1 " + std::to_string(static_cast<int>(size.x)) + "x" +
                                   std::to_string(static_cast<int>(size.y)) + "\n" + bytes;
        // The whole text of the drawing is part of the key, so an edited file misses the cache and
        // is drawn again.
        std::optional<PictureCache::Picture> drawn = PictureCache::Read(recipe);
        if (!drawn) {
            std::string problem;
            drawn = from_surface(
                draw_svg(bytes, static_cast<int>(size.x), static_cast<int>(size.y), problem));
            if (!drawn) {
                // Empty when the drawing worked but the conversion in from_surface failed; SDL
                // then holds the reason.
                if (problem.empty()) problem = sdl().GetError();
                log::warning("Could not read the picture " + file.string() + ": " + problem);
                return std::nullopt;
            }
            // Must come before the pixels are moved out of `drawn` below.
            PictureCache::Write(recipe, *drawn);
        }
        img.emplace();
        img->width = drawn->width;
        img->height = drawn->height;
        img->rgba = std::move(drawn->rgba);
        return img;
    }
    // PNGs go through the decoder that checks the declared size before allocating.
    img =
        Bitmap::decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!img) log::warning("The picture " + file.string() + " is not a PNG that can be read");
    return img;
}

// Returns nullopt when no picture file exists, when it cannot be decoded or when the sheet lacks
// the cell; in the last case the texture stays in the store for other cells.
std::optional<Sprite> load_sprite(const std::string& name) {
    std::string picture = name, cell;
    // Split at the first slash: "icons/coin" is cell "coin" of picture "icons".
    if (size_t slash = name.find('/'); slash != std::string::npos) {
        picture = name.substr(0, slash);
        cell = name.substr(slash + 1);
    }
    std::optional<std::filesystem::path> file;
    float scale = 1.0f;
    // The order is a preference: with both files present the SVG is used.
    for (const char* ext : {".svg", ".png"}) {
        auto p = safe_asset_path("Sprites/" + picture + ext);
        std::error_code ec;
        // Anything in the way (a folder, a link to nowhere) is read and refused with a reason.
        if (p && std::filesystem::symlink_status(*p, ec).type() !=
                     std::filesystem::file_type::not_found) {
            file = p;
            scale = std::string_view(ext) == ".svg" ? kSvgScale : 1.0f;
            break;
        }
    }
    if (!file) return std::nullopt;
    TextureStore& store = TextureStore::get();
    // All cells of a sheet share one texture under the picture's name, so the file is decoded only
    // for the first of them.
    const std::shared_ptr<Texture>* tex = store.find(picture);
    if (!tex) {
        auto img = load_picture(*file, scale);
        if (!img) return std::nullopt;
        store.add(picture, Texture::from_image(std::move(*img)));
        tex = store.find(picture);
    }
    const float tw = static_cast<float>((*tex)->width()), th = static_cast<float>((*tex)->height());
    Sprite s;
    s.texture = picture;
    // Back to natural units: a 600 texel wide SVG drawn at 2 reports 300.
    s.size = glm::vec2(tw, th) / scale;
    if (cell.empty()) {
        s.border = border_of(picture);
        // The border is in natural units, while flat_middle counts texels.
        if (s.has_border()) s.flat_middle = flat_middle(**tex, s.border * scale);
    }
    if (!cell.empty()) {
        std::filesystem::path sheet = *file;
        sheet.replace_extension(".sheet");
        auto c = find_cell(sheet, cell);
        if (!c) return std::nullopt;
        // Cell units to texels to a 0..1 fraction: x = 10 on a sheet 100 wide, drawn at 2, gives
        // 10 * 2 / 200 = 0.05.
        s.uv = Rect{c->x * scale / tw, c->y * scale / th, c->w * scale / tw, c->h * scale / th};
        s.size = {c->w, c->h};
    }
    return s;
}

void install_sprite_loader() {
    Ui::sprites().set_loader(load_sprite);
    // Gives width over height, 2 for a 64 by 32 sprite. The lookup goes through the registry under
    // the same "sheet/name" form that load_sprite splits; a height of zero gives nullopt rather
    // than a division by zero.
    TextEngine::get().set_sprite_aspect([](const RichSprite& r) -> std::optional<float> {
        const Sprite* s = Ui::sprites().find(r.sheet + "/" + r.name);
        if (!s || s->size.y <= 0) return std::nullopt;
        return s->size.x / s->size.y;
    });
}

}  // namespace hw
