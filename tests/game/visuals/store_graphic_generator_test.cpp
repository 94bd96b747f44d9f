#include "game/visuals/store_graphic_generator.h"

#include <gtest/gtest.h>

#include "engine/headless/harness.h"
#include "game/level/gui_controller.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/visuals/color_scheme_holder.h"
#include "game/visuals/color_scheme_loader.h"
#include "game/visuals/lab_color_utilities.h"
#include "game/visuals/store_graphic_painter.h"

namespace {

using Pixels = StoreGraphicGenerator::Pixels;
constexpr int W = StoreGraphicGenerator::IMAGE_WIDTH;

std::shared_ptr<Pixels> Blank() {
    return std::make_shared<Pixels>(static_cast<size_t>(W) * W * 4, 0);
}

void Set(Pixels& p, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* px = &p[(static_cast<size_t>(y) * W + x) * 4];
    px[0] = r, px[1] = g, px[2] = b, px[3] = a;
}

uint8_t Alpha(const Pixels& p, int x, int y) {
    return p[(static_cast<size_t>(y) * W + x) * 4 + 3];
}

struct Fixture {
    hw::Harness harness;
    StoreGraphicGenerator* generator =
        harness.scene().create("generator")->add_component<StoreGraphicGenerator>();
    std::shared_ptr<Pixels> result;
    int frames = 0;

    template <class Make>
    void Run(Make make) {
        generator->start_routine(
            make([this](std::shared_ptr<Pixels> p) { result = std::move(p); }));
        while (!result && frames < 2000) {
            harness.frames(1);
            frames++;
        }
    }
};

}  // namespace

TEST(StoreGraphicGenerator, OddLevelsShowTheCartEvenLevelsTheRoll) {
    hw::Harness harness;
    StoreGraphicGenerator g;
    ColorSchemeHolder scheme;
    for (int level : {1, 7, 8, 150}) {
        const StoreGraphicVariant v = g.DressLayout("NAME", "\"motto\"", level, scheme);
        EXPECT_EQ(v.icon_fill_sprite, level % 2 ? "poster_cart_fill" : "poster_roll_fill") << level;
        EXPECT_EQ(v.icon_stroke_sprite, level % 2 ? "poster_cart_stroke" : "poster_roll_stroke");
        EXPECT_EQ(v.header_font, g.header_fonts[static_cast<size_t>(level) % 3]);
        EXPECT_EQ(v.header, "NAME");
    }
}

// The store's colours as the level start makes them: the difficulty draw, then the scheme.
ColorSchemeHolder LevelScheme(int level) {
    LevelRandom rand(level);
    LevelProgression::GetStoreDifficulty(level, rand);
    return ColorSchemeLoader::LoadColorScheme(
        level, rand, [](const std::string&) { return StoredColorSchemeAnswer{}; });
}

// The name reads on the badge and the motto on the ribbon, whatever colours the level drew;
// the table holds levels whose drawn colours were grey on grey or close.
TEST(StoreGraphicGenerator, TextsContrastWithWhatIsBehindThem) {
    StoreGraphicGenerator g;
    for (int level : {1, 2, 3, 7, 8, 13, 24, 30, 47, 64, 92, 100, 128, 150, 173, 200}) {
        SCOPED_TRACE(level);
        const ColorSchemeHolder scheme = LevelScheme(level);
        const StoreGraphicVariant v = g.DressLayout("NAME", "\"motto\"", level, scheme);
        EXPECT_GE(LabColorUtilities::ContrastRatio(v.text_header.color, v.bg_A.color),
                  StoreGraphicGenerator::kHeaderContrast);
        EXPECT_GE(LabColorUtilities::ContrastRatio(v.text_motto.color, v.bg_B.color),
                  StoreGraphicGenerator::kMottoContrast);
        // The same level dresses the same poster.
        const StoreGraphicVariant again = g.DressLayout("NAME", "\"motto\"", level, scheme);
        EXPECT_EQ(again.text_motto.color, v.text_motto.color);
        EXPECT_EQ(again.text_header.color, v.text_header.color);
    }
}

// The icon's pixel wins where its alpha is above 0.01, the base shows through elsewhere; the
// work waits a frame after every 16384 pixels at speed 1.
TEST(StoreGraphicGenerator, CompositeTakesTheIconWhereItIsOpaque) {
    Fixture f;
    auto base = Blank(), icon = Blank();
    Set(*base, 0, 0, 255, 0, 0, 255);
    Set(*base, 1, 0, 255, 0, 0, 255);
    Set(*icon, 0, 0, 0, 0, 255, 3);  // 3/255 is above 0.01
    Set(*icon, 1, 0, 0, 0, 255, 2);  // 2/255 is not
    f.Run([&](auto done) { return f.generator->CompositeTexturesRoutine(base, icon, done); });
    ASSERT_TRUE(f.result);
    EXPECT_EQ((*f.result)[2], 255);  // icon blue
    EXPECT_EQ((*f.result)[3], 3);
    EXPECT_EQ((*f.result)[4], 255);  // base red
    EXPECT_EQ((*f.result)[7], 255);
    EXPECT_EQ(f.frames, W * W / StoreGraphicGenerator::BASE_COMPOSITE_YIELD_FREQ);
}

// An outline strokeSize pixels wide in the chessboard metric, only outside the shape; the
// shape's own pixels stay as they were.
TEST(StoreGraphicGenerator, StrokeGrowsInTheChessboardMetric) {
    Fixture f;
    f.generator->generationSpeed = 64;
    auto source = Blank();
    Set(*source, 100, 100, 10, 20, 30, 200);
    f.Run([&](auto done) {
        return f.generator->AddStrokeToTextureRoutine(source, {1, 0, 0, 1}, 3, done);
    });
    ASSERT_TRUE(f.result);
    const Pixels& out = *f.result;
    EXPECT_EQ(out[(100 * W + 100) * 4 + 0], 10);
    EXPECT_EQ(Alpha(out, 100, 100), 200);
    for (auto [x, y, stroked] :
         {std::tuple{103, 103, true}, std::tuple{97, 103, true}, std::tuple{103, 100, true},
          std::tuple{104, 100, false}, std::tuple{104, 104, false}, std::tuple{100, 96, false}}) {
        EXPECT_EQ(Alpha(out, x, y), stroked ? 255 : 0) << x << "," << y;
        if (stroked) {
            EXPECT_EQ(out[(static_cast<size_t>(y) * W + x) * 4], 255);
        }
    }
    // Width 0 switches the outline off in the generator; a pass count of 0 copies the shape.
    f.result.reset();
    f.Run([&](auto done) {
        return f.generator->AddStrokeToTextureRoutine(source, {1, 0, 0, 1}, 0, done);
    });
    EXPECT_EQ(Alpha(*f.result, 101, 100), 0);
}

// The whole poster: the badge, the name and the icon on a transparent ground, in a few frames.
TEST(StoreGraphicGenerator, GeneratesAPosterOfTheWholeBadge) {
    hw::Harness harness;
    auto* generator = harness.scene().create("g")->add_component<StoreGraphicGenerator>();
    generator->generationSpeed = 64;
    std::shared_ptr<const GuiPicture> poster;
    generator->GenerateSprite("HOARDWICK MARKET", "\"Where the shelves fight back\"",
                              [&](std::shared_ptr<const GuiPicture> p) { poster = std::move(p); });
    int frames = 0;
    while (!poster && frames < 200) {
        harness.frames(1);
        frames++;
    }
    ASSERT_TRUE(poster);
    EXPECT_LT(frames, 40);
    EXPECT_EQ(poster->width, 512);
    ASSERT_EQ(poster->rgba.size(), 512u * 512u * 4u);
    EXPECT_EQ(poster->rgba[3], 0);                            // the corner stays clear
    EXPECT_EQ(poster->rgba[(256 * 512 + 256) * 4 + 3], 255);  // the badge is solid
    // Pooled pictures come back for the next poster.
    EXPECT_GT(generator->pooled_textures(), 0u);
    StoreGraphicPainter::ResetCaches();
}
