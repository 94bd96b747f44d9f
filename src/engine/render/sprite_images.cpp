#include "engine/render/sprite_images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text/text_engine.h"
#include "engine/ui/ui_system.h"

namespace hw {
namespace {

// Interface pictures are drawn at twice their natural size: crisp on a 4K screen too.
constexpr float kSvgScale = 2.0f;

std::optional<Bitmap> from_surface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    Bitmap img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; y++) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + img.width * 4,
                  img.rgba.begin() + static_cast<ptrdiff_t>(y) * img.width * 4);
    }
    SDL_FreeSurface(rgba);
    return img;
}

struct SheetCell {
    float x, y, w, h;
};

std::optional<SheetCell> find_cell(const std::filesystem::path& sheet_file, std::string_view cell) {
    std::ifstream in(sheet_file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        SheetCell c{};
        if (ls >> name >> c.x >> c.y >> c.w >> c.h && name == cell) return c;
    }
    return std::nullopt;
}

// Nine-slice borders listed in Sprites/borders.txt.
glm::vec4 border_of(std::string_view sprite) {
    auto path = safe_asset_path("Sprites/borders.txt");
    if (!path) return glm::vec4(0.0f);
    std::ifstream in(*path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        glm::vec4 b(0.0f);
        if (ls >> name >> b.x >> b.y >> b.z >> b.w && name == sprite) return b;
    }
    return glm::vec4(0.0f);
}

// The one colour of the texels inside `border` (left, bottom, right, top in texels), if they
// all share it.
std::optional<glm::vec4> flat_middle(const Texture& texture, glm::vec4 border) {
    if (texture.format() != TextureFormat::Rgba8) return std::nullopt;
    const int w = texture.width(), h = texture.height();
    const int x0 = static_cast<int>(std::ceil(border.x)),
              x1 = w - static_cast<int>(std::ceil(border.z));
    const int y0 = static_cast<int>(std::ceil(border.w)),
              y1 = h - static_cast<int>(std::ceil(border.y));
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

std::optional<Bitmap> load_picture(const std::filesystem::path& file, float scale) {
    std::optional<Bitmap> img;
    if (file.extension() == ".svg") {
        SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb");
        SDL_Surface* natural = probe ? IMG_LoadSVG_RW(probe) : nullptr;
        if (probe) SDL_RWclose(probe);
        if (natural) {
            int w = static_cast<int>(natural->w * scale), h = static_cast<int>(natural->h * scale);
            SDL_FreeSurface(natural);
            SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
            img = from_surface(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
            if (rw) SDL_RWclose(rw);
        }
    } else {
        img = from_surface(IMG_Load(file.c_str()));
    }
    if (!img) log::warning("Could not read the picture " + file.string() + ": " + IMG_GetError());
    return img;
}

std::optional<Sprite> load_sprite(const std::string& name) {
    std::string picture = name, cell;
    if (size_t slash = name.find('/'); slash != std::string::npos) {
        picture = name.substr(0, slash);
        cell = name.substr(slash + 1);
    }
    std::optional<std::filesystem::path> file;
    float scale = 1.0f;
    for (const char* ext : {".svg", ".png"}) {
        auto p = safe_asset_path("Sprites/" + picture + ext);
        std::error_code ec;
        if (p && std::filesystem::is_regular_file(*p, ec)) {
            file = p;
            scale = std::string_view(ext) == ".svg" ? kSvgScale : 1.0f;
            break;
        }
    }
    if (!file) return std::nullopt;
    TextureStore& store = TextureStore::get();
    const std::shared_ptr<Texture>* tex = store.find(picture);
    if (!tex) {
        auto img = load_picture(*file, scale);
        if (!img) return std::nullopt;
        store.add(picture, Texture::from_image(*img));
        tex = store.find(picture);
    }
    const float tw = static_cast<float>((*tex)->width()), th = static_cast<float>((*tex)->height());
    Sprite s;
    s.texture = picture;
    s.size = glm::vec2(tw, th) / scale;
    if (cell.empty()) {
        s.border = border_of(picture);
        if (s.has_border()) s.flat_middle = flat_middle(**tex, s.border * scale);
    }
    if (!cell.empty()) {
        std::filesystem::path sheet = *file;
        sheet.replace_extension(".sheet");
        auto c = find_cell(sheet, cell);
        if (!c) return std::nullopt;
        s.uv = Rect{c->x * scale / tw, c->y * scale / th, c->w * scale / tw, c->h * scale / th};
        s.size = {c->w, c->h};
    }
    return s;
}

void install_sprite_loader() {
    Ui::sprites().set_loader(load_sprite);
    TextEngine::get().set_sprite_aspect([](const RichSprite& r) -> std::optional<float> {
        const Sprite* s = Ui::sprites().find(r.sheet + "/" + r.name);
        if (!s || s->size.y <= 0) return std::nullopt;
        return s->size.x / s->size.y;
    });
}

}  // namespace hw
