/*
 * Makes a poster over several frames. GenerateSprite starts a routine that dresses the layout,
 * looks its recipe up in hw::PictureCache and, on a miss, draws layers, outlines them and lays
 * them over each other. Each sub-routine hands its result to a callback that fills a slot of the
 * main routine, which waits for it before the next step. The RGBA buffers circulate through
 * _texPool: a step takes one for its output, and the main routine gives inputs back once they are
 * used up.
 */
#include "game/visuals/store_graphic_generator.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/platform/picture_cache.h"
#include "engine/platform/resources.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/color_scheme_generator.h"
#include "game/visuals/store_graphic_painter.h"

namespace {

constexpr size_t kWidth = StoreGraphicGenerator::IMAGE_WIDTH;
constexpr size_t kHeight = StoreGraphicGenerator::IMAGE_HEIGHT;
constexpr size_t kPixels = kWidth * kHeight;
constexpr size_t kWords = kWidth / 64;
// Pixel x of row y is bit i % 64 of word i / 64, with i = y * 512 + x: x = 70, y = 1 gives i =
// 582, word 9, bit 6. If two rows shared a word, the shifts in GrowByOne would leak from one into
// the other.
static_assert(kWidth % 64 == 0);

// One bit per pixel, rows of 64-pixel words, pixel x of a word at bit x.
using Bits = std::vector<uint64_t>;

// Outlining and compositing share this test and so agree on where a picture ends: alpha 3 (0.012)
// belongs to it, alpha 2 (0.008) does not.
bool Opaque(const uint8_t* rgba, size_t i) {
    // Alpha above 0.01.
    return rgba[i * 4 + 3] > 2;
}

Bits OpaqueBits(const StoreGraphicGenerator::Pixels& rgba) {
    Bits bits(kHeight * kWords, 0);
    for (size_t i = 0; i < kPixels; i++)
        if (Opaque(rgba.data(), i)) bits[i / 64] |= uint64_t{1} << (i % 64);
    return bits;
}

bool Bit(const Bits& bits, size_t i) {
    return (bits[i / 64] >> (i % 64)) & 1u;
}

size_t Count(const Bits& bits) {
    size_t n = 0;
    for (uint64_t word : bits) n += static_cast<size_t>(std::popcount(word));
    return n;
}

// One step of the outline: every pixel with a grown one among its eight neighbours grows, done
// as a row pass and a column pass of three-wide maxima.
void GrowByOne(const Bits& from, Bits& rows, Bits& to) {
    for (size_t y = 0; y < kHeight; y++) {
        const uint64_t* s = from.data() + y * kWords;
        uint64_t* r = rows.data() + y * kWords;
        for (size_t k = 0; k < kWords; k++) {
            // Bit 63 of the word to the left is the neighbour of bit 0 here, and bit 0 of the word
            // to the right that of bit 63. The row's end words take zero instead, so growth stops
            // at the picture's sides.
            const uint64_t left = k > 0 ? s[k - 1] >> 63 : 0;
            const uint64_t right = k + 1 < kWords ? s[k + 1] << 63 : 0;
            r[k] = s[k] | (s[k] << 1) | left | (s[k] >> 1) | right;
        }
    }
    for (size_t y = 0; y < kHeight; y++) {
        const uint64_t* mid = rows.data() + y * kWords;
        // At the top and bottom a row stands in for its missing neighbour, which adds nothing to
        // the OR. The rows are already widened, so diagonals are reached too: one pixel becomes a
        // 3 x 3 block, and n passes make it 2n + 1 wide.
        const uint64_t* up = y > 0 ? mid - kWords : mid;
        const uint64_t* down = y + 1 < kHeight ? mid + kWords : mid;
        uint64_t* out = to.data() + y * kWords;
        for (size_t k = 0; k < kWords; k++) out[k] = up[k] | mid[k] | down[k];
    }
}

// Pixels [from, to) of the outlined picture: the shape as it was, the outline, clear elsewhere.
void PaintOutline(const StoreGraphicGenerator::Pixels& source, const Bits& shape, const Bits& grown,
                  const uint8_t (&stroke)[4], StoreGraphicGenerator::Pixels& out, size_t from,
                  size_t to) {
    static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
    for (size_t i = from; i < to; i++) {
        // grown contains shape, so shape has to be asked first; the other way round the stroke
        // would cover the picture itself.
        const uint8_t* pixel = Bit(shape, i)   ? source.data() + i * 4
                               : Bit(grown, i) ? stroke
                                               : kClear;
        std::memcpy(out.data() + i * 4, pixel, 4);
    }
}

// Pixels [from, to) of the icon over the base: the icon's where it is opaque.
void PaintComposite(const StoreGraphicGenerator::Pixels& base,
                    const StoreGraphicGenerator::Pixels& icon, StoreGraphicGenerator::Pixels& out,
                    size_t from, size_t to) {
    for (size_t i = from; i < to; i++)
        std::memcpy(out.data() + i * 4, (Opaque(icon.data(), i) ? icon : base).data() + i * 4, 4);
}

}  // namespace

int StoreGraphicGenerator::YieldEvery(int base) const {
    // Pixels handled between two pauses: at speed 0.5 a base of 8192 gives 4096. Zero and negative
    // speeds count as 0.01, and the result is at least 1 because callers divide by it.
    return std::max(1,
                    static_cast<int>(std::max(generationSpeed, 0.01f) * static_cast<float>(base)));
}

// A reused buffer still holds its old picture, so whoever takes one must write every pixel.
std::shared_ptr<StoreGraphicGenerator::Pixels> StoreGraphicGenerator::GetPooledTexture2D() {
    if (_texPool.empty()) return std::make_shared<Pixels>(kPixels * 4, 0);
    std::shared_ptr<Pixels> tex = std::move(_texPool.front());
    _texPool.pop_front();
    return tex;
}

void StoreGraphicGenerator::ReleaseTexture2D(std::shared_ptr<Pixels> tex) {
    // The caller must be done with the buffer, as a later GetPooledTexture2D hands it out for
    // overwriting. Null is ignored.
    if (tex) _texPool.push_back(std::move(tex));
}

void StoreGraphicGenerator::DisableAllExceptIconStrokeAndFill(StoreGraphicVariant& v) {
    v.bg_A.visible = v.bg_B.visible = v.text_header.visible = v.text_motto.visible = false;
}

void StoreGraphicGenerator::DisableAllExceptTextHeader(StoreGraphicVariant& v) {
    v.bg_A.visible = v.bg_B.visible = v.text_motto.visible = v.icon_stroke.visible = false;
}

void StoreGraphicGenerator::GenerateSprite(
    std::string store_name, std::string store_motto,
    std::function<void(std::shared_ptr<const GuiPicture>)> onComplete) {
    start_routine(GenerateSpriteRoutine(std::move(store_name), std::move(store_motto),
                                        std::move(onComplete)));
}

hw::Routine StoreGraphicGenerator::CopyRenderTextureRoutine(StoreGraphicVariant layout,
                                                            Done onCopyComplete) {
    std::shared_ptr<Pixels> picture = GetPooledTexture2D();
    *picture = StoreGraphicPainter::Render(layout, IMAGE_WIDTH);
    co_await hw::next_frame();
    onCopyComplete(std::move(picture));
}

hw::Routine StoreGraphicGenerator::CompositeTexturesRoutine(std::shared_ptr<Pixels> baseTex,
                                                            std::shared_ptr<Pixels> iconTex,
                                                            Done onComplete) {
    std::shared_ptr<Pixels> out = GetPooledTexture2D();
    const size_t f = static_cast<size_t>(YieldEvery(BASE_COMPOSITE_YIELD_FREQ));
    for (size_t i = 0; i < kPixels;) {
        const size_t end = std::min(kPixels, i + f);
        PaintComposite(*baseTex, *iconTex, *out, i, end);
        i = end;
        // Chunks start at multiples of f, so a full one ends in a pause and a shorter last one
        // does not. At speed 1 the 262144 pixels make 16 chunks and 16 pauses.
        if (end % f == 0) co_await hw::next_frame();
    }
    onComplete(std::move(out));
}

hw::Routine StoreGraphicGenerator::AddStrokeToTextureRoutine(std::shared_ptr<Pixels> source,
                                                             glm::vec4 color, int size,
                                                             Done onComplete) {
    const Bits shape = OpaqueBits(*source);
    Bits grown = shape, rows(shape.size()), next(shape.size());
    // The pause pattern is that of looking at each pixel not yet grown, pass by pass, so the
    // outline takes as many frames as ever.
    const size_t f = static_cast<size_t>(YieldEvery(BASE_STROKE_YIELD_FREQ));
    size_t examined = 0;
    // A size of zero or less runs no pass, which leaves grown equal to shape and no stroke to
    // paint.
    for (int pass = 0; pass < size; pass++) {
        const size_t open = kPixels - Count(grown);
        GrowByOne(grown, rows, next);
        std::swap(grown, next);
        // One pause for each multiple of f that the running count passes. With f = 8192 and 200000
        // open pixels the first pass pauses 24 times, and the remainder carries over through
        // examined.
        for (size_t pauses = (examined + open) / f - examined / f; pauses > 0; pauses--)
            co_await hw::next_frame();
        examined += open;
    }
    std::shared_ptr<Pixels> out = GetPooledTexture2D();
    const uint8_t stroke[4] = {
        static_cast<uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255.0f + 0.5f),
        static_cast<uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255.0f + 0.5f),
        static_cast<uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255.0f + 0.5f),
        static_cast<uint8_t>(std::clamp(color.a, 0.0f, 1.0f) * 255.0f + 0.5f)};
    for (size_t i = 0; i < kPixels;) {
        const size_t end = std::min(kPixels, i + 2 * f);
        PaintOutline(*source, shape, grown, stroke, *out, i, end);
        i = end;
        if (end % (2 * f) == 0) co_await hw::next_frame();
    }
    onComplete(std::move(out));
}

StoreGraphicVariant StoreGraphicGenerator::DressLayout(const std::string& store_name,
                                                       const std::string& store_motto, int level,
                                                       const ColorSchemeHolder& scheme) const {
    StoreGraphicVariant v = storeGraphicPrefab;
    v.bg_A.color = scheme.camera_bg_col;
    v.bg_B.color = scheme.wall_baseboard_col;
    v.header = store_name;
    // The contrast step works on the result of the brightness step, so the contrast ratio has the
    // last word on the colour.
    v.text_header.color = ColorSchemeGenerator::EnsureReadableOn(
        ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(scheme.style1_floor, v.bg_A.color,
                                                              35),
        v.bg_A.color, kHeaderContrast);
    // The fonts take turns by level: with three of them, level 4 gets index 1. An empty list would
    // mean a modulo by zero, so the template's font stays.
    if (!header_fonts.empty())
        v.header_font = header_fonts[static_cast<size_t>(level) % header_fonts.size()];
    v.motto = store_motto;
    // The motto sits on the ribbon, so the ribbon is what it must stand out from.
    v.text_motto.color = ColorSchemeGenerator::EnsureReadableOn(
        ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(scheme.style1_decorativeAccent,
                                                              v.bg_A.color, 35),
        v.bg_B.color, kMottoContrast);
    const bool odd = level % 2 != 0;
    v.icon_stroke_sprite = odd ? spr_shopping_cart_stroke : spr_toilet_roll_stroke;
    v.icon_fill_sprite = odd ? spr_shopping_cart_fill : spr_toilet_roll_fill;
    v.icon_fill.color = scheme.style2_decorativeAccent;
    return v;
}

hw::Routine StoreGraphicGenerator::GenerateSpriteRoutine(
    std::string store_name, std::string store_motto,
    std::function<void(std::shared_ptr<const GuiPicture>)> done) {
    // A copy, so the layers get the same colours even if the controller's scheme changes between
    // frames.
    ColorSchemeHolder scheme;
    if (ColorSchemeController* colors = ColorSchemeController::Instance)
        scheme = colors->curr_scheme;
    const StoreGraphicVariant v =
        DressLayout(store_name, store_motto, GameController::level_number, scheme);
    auto deliver = [&](const Pixels& pixels) {
        auto picture = std::make_shared<GuiPicture>();
        picture->label = store_name + " " + store_motto;
        picture->width = IMAGE_WIDTH;
        picture->height = IMAGE_HEIGHT;
        picture->rgba = pixels;
        done(std::move(picture));
    };
    const std::string recipe = PosterRecipe(v);
    if (auto kept = hw::PictureCache::Find(recipe);
        kept && kept->width == IMAGE_WIDTH && kept->height == IMAGE_HEIGHT) {
        // Still answered in a later frame, as a drawn poster is.
        co_await hw::next_frame();
        deliver(kept->rgba);
        co_return;
    }
    std::shared_ptr<Pixels> base, name, composite, icon, result;
    // The callback keeps a reference to a local of this routine. That holds because it is called
    // while this routine is waiting in co_await.
    auto into = [](std::shared_ptr<Pixels>& slot) {
        return [&slot](std::shared_ptr<Pixels> p) { slot = std::move(p); };
    };

    StoreGraphicVariant layer = v;
    layer.icon_stroke.visible = layer.text_header.visible = false;
    co_await CopyRenderTextureRoutine(layer, into(base));

    layer = v;
    DisableAllExceptTextHeader(layer);
    co_await CopyRenderTextureRoutine(layer, into(name));
    if (strokeSize_text_header >= 1) {
        co_await AddStrokeToTextureRoutine(name, scheme.camera_bg_col, strokeSize_text_header,
                                           into(result));
        // The outlined picture replaces the plain one, whose buffer goes back to the pool. result
        // still points at the new buffer until a later step overwrites it, so it must not be
        // released as well.
        ReleaseTexture2D(std::exchange(name, result));
    }
    co_await CompositeTexturesRoutine(base, name, into(composite));
    ReleaseTexture2D(std::move(base));
    ReleaseTexture2D(std::move(name));
    if (strokeSize_black >= 1) {
        co_await AddStrokeToTextureRoutine(composite, strokeColor_black, strokeSize_black,
                                           into(result));
        ReleaseTexture2D(std::exchange(composite, result));
    }

    layer = v;
    DisableAllExceptIconStrokeAndFill(layer);
    co_await CopyRenderTextureRoutine(layer, into(icon));
    co_await CompositeTexturesRoutine(composite, icon, into(result));
    ReleaseTexture2D(std::exchange(composite, result));
    ReleaseTexture2D(std::move(icon));
    if (strokeSize >= 1) {
        co_await AddStrokeToTextureRoutine(composite, strokeColor, strokeSize, into(result));
        ReleaseTexture2D(std::exchange(composite, result));
    }

    auto poster = std::make_shared<hw::PictureCache::Picture>();
    poster->width = IMAGE_WIDTH;
    poster->height = IMAGE_HEIGHT;
    // The pixels are moved out, so this emptied buffer must not go back to the pool, whose users
    // write all pixels without checking the size. With the default strokes a first poster makes
    // three buffers and leaves two pooled.
    poster->rgba = std::move(*composite);
    deliver(poster->rgba);
    // Remembered for a retry of the level.
    hw::PictureCache::Keep(recipe, std::move(poster));
}

// The text must change whenever the pixels would, or the cache answers with an outdated poster, so
// a new drawing setting belongs in here. generationSpeed is left out because it changes just the
// pauses. The name's outline colour is covered by bg_A, to which DressLayout gives the same
// colour.
std::string StoreGraphicGenerator::PosterRecipe(const StoreGraphicVariant& v) const {
    // Bump when the drawing gives other pixels for the same layout.
    std::string recipe = "poster 1\n";
    // Nine significant digits tell any two floats apart, and the trailing space keeps 1 and 12
    // from reading like 11 and 2.
    auto number = [&](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g ", x);
        recipe += text;
    };
    auto colour = [&](const glm::vec4& c) {
        for (int i = 0; i < 4; i++) number(c[i]);
    };
    number(IMAGE_WIDTH);
    number(IMAGE_HEIGHT);
    for (const StoreGraphicVariant::Part* part :
         {&v.bg_A, &v.bg_B, &v.text_header, &v.text_motto, &v.icon_stroke, &v.icon_fill}) {
        number(part->visible);
        colour(part->color);
    }
    number(strokeSize_text_header);
    number(strokeSize_black);
    colour(strokeColor_black);
    number(strokeSize);
    colour(strokeColor);
    for (const std::string* text :
         {&v.header, &v.motto, &v.header_font, &v.icon_stroke_sprite, &v.icon_fill_sprite})
        recipe += "\n" + *text;
    // The drawing's sources: every font (letters fall back across families) and both pictures.
    const std::filesystem::path root = hw::assets_root();
    std::vector<std::string> stamps;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Fonts", ec))
        stamps.push_back(hw::PictureCache::FileStamp(entry.path()));
    // Directory order is unspecified; sorted, the same fonts give the same recipe on each run.
    std::sort(stamps.begin(), stamps.end());
    for (const std::string* sprite : {&v.icon_stroke_sprite, &v.icon_fill_sprite})
        stamps.push_back(hw::PictureCache::FileStamp(root / "Sprites" / (*sprite + ".svg")));
    for (const std::string& stamp : stamps) recipe += "\n" + stamp;
    return recipe;
}
