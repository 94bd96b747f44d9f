#include "game/visuals/store_graphic_generator.h"

#include <algorithm>
#include <utility>

#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/color_scheme_generator.h"
#include "game/visuals/store_graphic_painter.h"

namespace {

constexpr size_t kPixels =
    static_cast<size_t>(StoreGraphicGenerator::IMAGE_WIDTH) * StoreGraphicGenerator::IMAGE_HEIGHT;

bool Opaque(const std::vector<uint8_t>& rgba, size_t i) {
    // Alpha above 0.01.
    return rgba[i * 4 + 3] > 2;
}

// One step of the outline: every pixel with a grown one among its eight neighbours grows, done
// as a row pass and a column pass of three-wide maxima.
void GrowByOne(const std::vector<uint8_t>& from, std::vector<uint8_t>& rows,
               std::vector<uint8_t>& to) {
    constexpr size_t w = StoreGraphicGenerator::IMAGE_WIDTH;
    constexpr size_t h = StoreGraphicGenerator::IMAGE_HEIGHT;
    for (size_t y = 0; y < h; y++) {
        const uint8_t* s = from.data() + y * w;
        uint8_t* r = rows.data() + y * w;
        r[0] = s[0] | s[1];
        for (size_t x = 1; x + 1 < w; x++) r[x] = s[x - 1] | s[x] | s[x + 1];
        r[w - 1] = s[w - 2] | s[w - 1];
    }
    for (size_t y = 0; y < h; y++) {
        const uint8_t* mid = rows.data() + y * w;
        const uint8_t* up = y > 0 ? mid - w : mid;
        const uint8_t* down = y + 1 < h ? mid + w : mid;
        uint8_t* out = to.data() + y * w;
        for (size_t x = 0; x < w; x++) out[x] = up[x] | mid[x] | down[x];
    }
}

}  // namespace

int StoreGraphicGenerator::YieldEvery(int base) const {
    return std::max(1,
                    static_cast<int>(std::max(generationSpeed, 0.01f) * static_cast<float>(base)));
}

std::shared_ptr<StoreGraphicGenerator::Pixels> StoreGraphicGenerator::GetPooledTexture2D() {
    if (_texPool.empty()) return std::make_shared<Pixels>(kPixels * 4, 0);
    std::shared_ptr<Pixels> tex = std::move(_texPool.front());
    _texPool.pop_front();
    return tex;
}

void StoreGraphicGenerator::ReleaseTexture2D(std::shared_ptr<Pixels> tex) {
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
    const int f = YieldEvery(BASE_COMPOSITE_YIELD_FREQ);
    for (size_t i = 0; i < kPixels; i++) {
        const Pixels& from = Opaque(*iconTex, i) ? *iconTex : *baseTex;
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(i * 4), 4,
                    out->begin() + static_cast<std::ptrdiff_t>(i * 4));
        if ((i + 1) % static_cast<size_t>(f) == 0) co_await hw::next_frame();
    }
    onComplete(std::move(out));
}

hw::Routine StoreGraphicGenerator::AddStrokeToTextureRoutine(std::shared_ptr<Pixels> source,
                                                             glm::vec4 color, int size,
                                                             Done onComplete) {
    std::vector<uint8_t> mask(kPixels);
    for (size_t i = 0; i < kPixels; i++) mask[i] = Opaque(*source, i);
    std::vector<uint8_t> grown = mask, rows(kPixels), next(kPixels);
    // The pause pattern is that of looking at each pixel not yet grown, pass by pass, so the
    // outline takes as many frames as ever.
    const long f = YieldEvery(BASE_STROKE_YIELD_FREQ);
    long examined = 0;
    for (int pass = 0; pass < size; pass++) {
        const long open = std::count(grown.begin(), grown.end(), uint8_t{0});
        GrowByOne(grown, rows, next);
        std::swap(grown, next);
        for (long pauses = (examined + open) / f - examined / f; pauses > 0; pauses--)
            co_await hw::next_frame();
        examined += open;
    }
    std::shared_ptr<Pixels> out = GetPooledTexture2D();
    const uint8_t stroke[4] = {
        static_cast<uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255.0f + 0.5f),
        static_cast<uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255.0f + 0.5f),
        static_cast<uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255.0f + 0.5f),
        static_cast<uint8_t>(std::clamp(color.a, 0.0f, 1.0f) * 255.0f + 0.5f)};
    for (size_t i = 0; i < kPixels; i++) {
        for (int c = 0; c < 4; c++)
            (*out)[i * 4 + c] = mask[i] ? (*source)[i * 4 + c] : (grown[i] ? stroke[c] : 0);
        if ((i + 1) % static_cast<size_t>(2 * f) == 0) co_await hw::next_frame();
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
    v.text_header.color = ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(scheme.style1_floor,
                                                                                v.bg_A.color, 35);
    if (!header_fonts.empty())
        v.header_font = header_fonts[static_cast<size_t>(level) % header_fonts.size()];
    v.motto = store_motto;
    v.text_motto.color = ColorSchemeGenerator::EnsureEnoughBrightnessDifferent(
        scheme.style1_decorativeAccent, v.bg_A.color, 35);
    const bool odd = level % 2 != 0;
    v.icon_stroke_sprite = odd ? spr_shopping_cart_stroke : spr_toilet_roll_stroke;
    v.icon_fill_sprite = odd ? spr_shopping_cart_fill : spr_toilet_roll_fill;
    v.icon_fill.color = scheme.style2_decorativeAccent;
    return v;
}

hw::Routine StoreGraphicGenerator::GenerateSpriteRoutine(
    std::string store_name, std::string store_motto,
    std::function<void(std::shared_ptr<const GuiPicture>)> done) {
    ColorSchemeHolder scheme;
    if (ColorSchemeController* colors = ColorSchemeController::Instance)
        scheme = colors->curr_scheme;
    const StoreGraphicVariant v =
        DressLayout(store_name, store_motto, GameController::level_number, scheme);
    std::shared_ptr<Pixels> base, name, composite, icon, result;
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

    auto picture = std::make_shared<GuiPicture>();
    picture->label = store_name + " " + store_motto;
    picture->width = IMAGE_WIDTH;
    picture->height = IMAGE_HEIGHT;
    picture->rgba = std::move(*composite);
    done(std::move(picture));
}
