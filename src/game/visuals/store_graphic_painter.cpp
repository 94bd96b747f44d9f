/*
 * Turns a poster layout into square RGBA pixels by painting its visible parts back to front:
 * badge, ribbon, icon fill, icon outline, name, motto. Positions are laid out on a 512 grid and
 * scaled to the asked size. Shapes, pictures and glyphs each work out a coverage per pixel and
 * pass it to Blend, which does the colouring. Pictures read from disk stay in a static cache
 * shared by all calls, while glyph fields are rendered anew for each text.
 */
#include "game/visuals/store_graphic_painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/resources.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite_images.h"
#include "engine/ui/text/text_engine.h"
#include "engine/ui/text/utf8.h"

namespace {

struct Caches {
    std::filesystem::path root;
    // An empty optional records a picture that could not be read, so the file is not tried again
    // for every poster.
    std::map<std::string, std::optional<hw::Bitmap>, std::less<>> pictures;
};

Caches& Cache() {
    static Caches caches;
    // A new assets folder empties the cache, which would otherwise answer with pictures from the
    // old one. Pointers from Picture do not survive that.
    if (caches.root != hw::assets_root()) {
        caches = Caches{};
        caches.root = hw::assets_root();
    }
    return caches;
}

const hw::Bitmap* Picture(const std::string& name, int px) {
    Caches& c = Cache();
    const std::string key = name + "@" + std::to_string(px);
    auto it = c.pictures.find(key);
    if (it == c.pictures.end()) {
        std::optional<hw::Bitmap> picture;
        const std::filesystem::path file = c.root / "Sprites" / (name + ".svg");
        // Read twice: first for the natural width, then at the scale that makes it px wide. A
        // drawing 300 wide asked for at 150 is read at 0.5.
        if (auto natural = hw::load_picture(file))
            picture =
                hw::load_picture(file, static_cast<float>(px) / static_cast<float>(natural->width));
        it = c.pictures.emplace(key, std::move(picture)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Lays `coverage` (0..1) of `color` over the pixel, as an interface image over a clear target.
void Blend(std::vector<uint8_t>& rgba, int size, int x, int y, const glm::vec4& color,
           float coverage) {
    if (x < 0 || y < 0 || x >= size || y >= size || coverage <= 0.0f) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a == 1.0f) {
        // Fully covered: the colour itself, as the blend below gives it.
        for (int i = 0; i < 3; i++)
            p[i] = static_cast<uint8_t>(std::nearbyint(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
        p[3] = 255;
        return;
    }
    // Colours are stored unmultiplied, so the mix is divided by the resulting alpha. Half-covered
    // red on a clear pixel stays pure red with alpha 128; half-covered white on opaque black gives
    // grey 128 with alpha 255.
    const float under = p[3] / 255.0f;
    const float out_a = a + under * (1.0f - a);
    for (int i = 0; i < 3; i++) {
        const float src = std::clamp(color[i], 0.0f, 1.0f);
        const float dst = p[i] / 255.0f;
        const float mixed = out_a > 0 ? (src * a + dst * under * (1.0f - a)) / out_a : 0.0f;
        p[i] = static_cast<uint8_t>(std::nearbyint(mixed * 255.0f));
    }
    p[3] = static_cast<uint8_t>(std::nearbyint(out_a * 255.0f));
}

// A shape given by its signed distance (negative inside), smoothed over one pixel.
template <class Distance>
void FillShape(std::vector<uint8_t>& rgba, int size, const glm::vec4& color, Distance distance) {
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            // Measured at the pixel's centre: on the edge (d = 0) the coverage is 0.5, from half a
            // pixel inside it is 1, from half a pixel outside 0.
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            Blend(rgba, size, x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void DrawPicture(std::vector<uint8_t>& rgba, int size, const std::string& name, glm::vec2 centre,
                 int px, const glm::vec4& tint) {
    const hw::Bitmap* picture = Picture(name, px);
    if (!picture) return;
    const int x0 = static_cast<int>(centre.x) - picture->width / 2;
    const int y0 = static_cast<int>(centre.y) - picture->height / 2;
    for (int y = 0; y < picture->height; y++)
        for (int x = 0; x < picture->width; x++) {
            const glm::u8vec4 p = picture->pixel(x, y);
            // The picture's alpha goes in as coverage and the tint's as colour alpha; Blend
            // multiplies the two. A white tint leaves the picture's colours as they are.
            const glm::vec4 c(p.r / 255.0f * tint.r, p.g / 255.0f * tint.g, p.b / 255.0f * tint.b,
                              tint.a);
            Blend(rgba, size, x0 + x, y0 + y, c, p.a / 255.0f);
        }
}

}  // namespace

void StoreGraphicPainter::ResetCaches() {
    Cache() = Caches{};
}

void StoreGraphicPainter::DrawText(std::vector<uint8_t>& rgba, int size, std::string_view text,
                                   std::string_view family_name, bool bold, glm::vec2 centre,
                                   float px, float max_width, const glm::vec4& color) {
    // The interface's faces: a cold start reads each font once.
    const hw::FontFamily& family = hw::TextEngine::get().family(family_name);
    const hw::FontStyle style = bold ? hw::FontStyle::Bold : hw::FontStyle::Regular;
    const std::u32string code_points = hw::decode_utf8(text);
    std::vector<hw::ResolvedGlyph> glyphs;
    for (char32_t c : code_points) glyphs.push_back(family.resolve(c, style));
    // Kerning is added just between neighbours from the same font. The drawing loop below must
    // advance in the same way, or the text is no longer centred.
    auto width_at = [&](float em) {
        float w = 0;
        for (size_t i = 0; i < glyphs.size(); i++) {
            if (!glyphs[i].font) continue;
            w += glyphs[i].font->advance(glyphs[i].glyph) * em;
            if (i + 1 < glyphs.size() && glyphs[i + 1].font == glyphs[i].font)
                w += glyphs[i].font->kerning(glyphs[i].glyph, glyphs[i + 1].glyph) * em;
        }
        return w;
    };
    // Width grows in proportion to px, so one step fits it: 600 wide at 84 against a limit of 400
    // gives 56.
    if (const float w = width_at(px); w > max_width && w > 0) px *= max_width / w;
    const hw::Font* metrics = family.metrics_font();
    if (!metrics) return;
    // Centred on the ink of a capital line: baseline half a cap height below the centre.
    const float baseline = centre.y + (metrics->ascent() - metrics->descent()) * px * 0.5f;
    float pen = centre.x - width_at(px) / 2.0f;
    constexpr uint8_t kEdge = 128;
    constexpr float kScale = 24.0f;
    for (size_t i = 0; i < glyphs.size(); i++) {
        const hw::ResolvedGlyph& g = glyphs[i];
        if (!g.font) continue;
        const hw::SdfBitmap field = g.font->render_sdf(g.glyph, px, 2, kEdge, kScale);
        const float bolden = g.synthetic_bold ? px * 0.03f : 0.0f;
        for (int y = 0; y < field.height; y++)
            for (int x = 0; x < field.width; x++) {
                const float v = field.pixels[static_cast<size_t>(y) * field.width + x];
                // A field value of 128 lies on the glyph's edge and 24 steps make one pixel: 128
                // covers half, 140 fully, 116 not at all. Synthetic bold moves the edge outwards,
                // by 0.9 pixels at 30 px.
                const float coverage = std::clamp((v - kEdge) / kScale + 0.5f + bolden, 0.0f, 1.0f);
                // Glyphs land on whole pixels, but pen keeps its fraction so that rounding does
                // not add up along the line.
                Blend(rgba, size, static_cast<int>(std::floor(pen)) + field.offset.x + x,
                      static_cast<int>(std::floor(baseline)) + field.offset.y + y, color, coverage);
            }
        pen += g.font->advance(g.glyph) * px;
        if (i + 1 < glyphs.size() && glyphs[i + 1].font == g.font)
            pen += g.font->kerning(g.glyph, glyphs[i + 1].glyph) * px;
    }
}

std::vector<uint8_t> StoreGraphicPainter::Render(const StoreGraphicVariant& layout, int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    const float s = static_cast<float>(size) / 512.0f;
    const glm::vec2 c(256.0f * s);
    // Radius 236 leaves 20 pixels free on each side of a 512 picture, room for the generator's
    // default outer outlines of 6 and 8.
    if (layout.bg_A.visible)
        FillShape(rgba, size, layout.bg_A.color,
                  [&](float x, float y) { return std::hypot(x - c.x, y - c.y) - 236.0f * s; });
    if (layout.bg_B.visible)
        FillShape(rgba, size, layout.bg_B.color, [&](float x, float y) {
            // A ribbon with round ends across the lower half.
            const float hx = 232.0f * s, hy = 38.0f * s, r = 24.0f * s;
            // Distances from an inner box that the corner radius is then added to. At size 512 the
            // ribbon's centre has qx = -208 and qy = -14, which gives -14 - 24 = -38, the half
            // height.
            const float qx = std::abs(x - c.x) - (hx - r), qy = std::abs(y - 338.0f * s) - (hy - r);
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f) - r;
        });
    const glm::vec2 icon(c.x, 138.0f * s);
    const int icon_px = static_cast<int>(150.0f * s);
    if (layout.icon_fill.visible)
        DrawPicture(rgba, size, layout.icon_fill_sprite, icon, icon_px, layout.icon_fill.color);
    if (layout.icon_stroke.visible)
        DrawPicture(rgba, size, layout.icon_stroke_sprite, icon, icon_px, layout.icon_stroke.color);
    if (layout.text_header.visible)
        DrawText(rgba, size, layout.header, layout.header_font, false, {c.x, 252.0f * s}, 84.0f * s,
                 400.0f * s, layout.text_header.color);
    if (layout.text_motto.visible)
        DrawText(rgba, size, layout.motto, "OpenSans", true, {c.x, 338.0f * s}, 30.0f * s,
                 420.0f * s, layout.text_motto.color);
    return rgba;
}
