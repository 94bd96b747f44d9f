/*
 * Checks glyph distance fields at three levels: packed into atlas pages, rendered by a font and
 * compared with stb_truetype's bitmaps, and computed from a hand-made outline. In all of them a
 * byte encodes the distance to the outline, high inside and low outside, with a known value on the
 * edge itself. The atlas tests request a glyph first and then use the page and uv box of the
 * returned entry to read its texels back.
 */
#include "engine/ui/text/glyph_atlas.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/ui/text/font.h"

namespace {

using namespace hw;

// Reads the nearest texel without filtering, scaled to 0..1. The clamp matters at the far edge: a
// uv of 1 on a 128 texel page gives 128, which is brought back to column 127.
float texel(const AtlasPage& page, glm::vec2 uv) {
    const int x = std::clamp(static_cast<int>(uv.x * page.width), 0, page.width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * page.height), 0, page.height - 1);
    return page.pixels[static_cast<size_t>(y) * page.width + x] / 255.0f;
}

TEST(GlyphAtlas, RastersOnDemandIntoPagesWithoutOverlap) {
    std::string problem;
    const auto font = Font::load(HW_SOURCE_ASSETS "/Fonts/OpenSans-Regular.ttf", problem);
    ASSERT_TRUE(font);
    GlyphAtlas atlas(128);  // small pages so that they fill
    EXPECT_EQ(atlas.pages().size(), 1u);
    // A fresh page already holds a fully lit texel before any glyph is requested.
    EXPECT_EQ(texel(atlas.pages()[0], atlas.solid_uv()), 1.0f);

    // Copies of the values, so the overlap check does not rely on references staying valid while
    // the atlas adds entries.
    struct Placed {
        int page;
        glm::vec2 lo, hi;
    };
    std::vector<Placed> placed;
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzệđ";
    for (char32_t cp : letters) {
        const uint64_t version = atlas.pages().back().version;
        const size_t pages = atlas.pages().size();
        const AtlasGlyph& g = atlas.glyph(*font, font->glyph_index(cp));
        ASSERT_GE(g.page, 0);
        // A glyph seen for the first time must either open a page or raise the version of the last
        // one. Both are accepted because a new page counts its own version, which need not exceed
        // the old page's.
        EXPECT_TRUE(atlas.pages().size() > pages || atlas.pages().back().version > version);
        EXPECT_GE(g.uv_min.x, 0);
        EXPECT_LE(g.uv_max.y, 1);
        // The uv span times the 128 texel page gives the field's size in texels; dividing by
        // px_per_em turns it into ems.
        EXPECT_NEAR(g.size.x, (g.uv_max.x - g.uv_min.x) * 128 / GlyphAtlas::px_per_em, 1e-4);
        placed.push_back({g.page, g.uv_min, g.uv_max});
    }
    EXPECT_GT(atlas.pages().size(), 2u);
    for (size_t a = 0; a < placed.size(); a++)
        for (size_t b = a + 1; b < placed.size(); b++) {
            const Placed &p = placed[a], &q = placed[b];
            // Two boxes are apart when they lie on different pages or are separated along at least
            // one axis. Touching edges are allowed, hence <= and not <.
            const bool apart = p.page != q.page || p.hi.x <= q.lo.x || q.hi.x <= p.lo.x ||
                               p.hi.y <= q.lo.y || q.hi.y <= p.lo.y;
            EXPECT_TRUE(apart) << a << " overlaps " << b;
        }
    // Asking again reuses the entry and changes nothing.
    const uint64_t version = atlas.pages().back().version;
    const AtlasGlyph& again = atlas.glyph(*font, font->glyph_index('Z'));
    // The letters start with A to Z, so index 25 is the 'Z' placed earlier.
    EXPECT_EQ(again.uv_min, placed[25].lo);
    EXPECT_EQ(atlas.pages().back().version, version);
    // A space has nothing to draw.
    EXPECT_EQ(atlas.glyph(*font, font->glyph_index(' ')).page, -1);
}

TEST(GlyphAtlas, FieldsAreInsideHighOutsideLow) {
    std::string problem;
    const auto font = Font::load(HW_SOURCE_ASSETS "/Fonts/Lobster-Regular.otf", problem);
    ASSERT_TRUE(font);
    GlyphAtlas atlas;
    const int glyph = font->glyph_index('l');
    const AtlasGlyph& g = atlas.glyph(*font, glyph);
    const auto ink = font->ink_box(glyph);
    ASSERT_TRUE(ink);
    const AtlasPage& page = atlas.pages()[g.page];
    // Takes the point relative to the field's corner, divides by the field's size to get a 0..1
    // fraction and maps that into the uv box. Y points down, so heights above the baseline are
    // negative.
    const auto uv_of = [&](glm::vec2 em) {  // em relative to the pen
        return g.uv_min + (em - g.offset) / g.size * (g.uv_max - g.uv_min);
    };
    // The field's corner is far outside; the padding edge is at most the outline threshold.
    EXPECT_EQ(texel(page, g.uv_min), 0.0f);
    EXPECT_LT(texel(page, uv_of({ink->min.x - 0.05f, (ink->min.y + ink->max.y) / 2})),
              GlyphAtlas::edge_value(0));
    // Inside the stroke of an 'l' well above the baseline.
    bool inside = false;
    // The scan crosses the whole ink width because the slanted stroke's position at this height is
    // not known beforehand; one texel above the edge value is enough.
    for (float x = ink->min.x; x < ink->max.x; x += 0.005f)
        inside |= texel(page, uv_of({x, -0.5f})) > GlyphAtlas::edge_value(0);
    EXPECT_TRUE(inside);
    // At the largest growth the threshold reaches 0, the bottom of the byte range, so a wider
    // outline could not be told from empty space.
    EXPECT_FLOAT_EQ(GlyphAtlas::edge_value(GlyphAtlas::max_grow_em()), 0);
    // At the field's own resolution one pixel is one field pixel.
    EXPECT_FLOAT_EQ(GlyphAtlas::value_per_pixel(GlyphAtlas::px_per_em) * 255,
                    GlyphAtlas::distance_scale);
    // The threshold falls linearly with growth: 2/24 em is 2 pixels at a text size of 24, so it
    // drops by two pixels' worth of value.
    EXPECT_NEAR(GlyphAtlas::edge_value(0) - GlyphAtlas::edge_value(2 / 24.0f),
                2 * GlyphAtlas::value_per_pixel(24), 1e-6);
}

TEST(GlyphAtlas, FieldsMatchTheRasterisedOutlineForTrueTypeAndCff) {
    // The field's inside (at the edge value) must cover what stb_truetype's scanline rasteriser
    // covers, for quadratic (TrueType) and cubic (CFF) outlines alike.
    for (const char* file : {"OpenSans-Regular.ttf", "Lobster-Regular.otf", "BebasNeue-Bold.otf",
                             "ComicNeue-Bold.otf"}) {
        const std::string path = std::string(HW_SOURCE_ASSETS "/Fonts/") + file;
        std::string problem;
        const auto font = Font::load(path, problem);
        ASSERT_TRUE(font) << file;
        std::ifstream in(path, std::ios::binary);
        // stb_truetype keeps a pointer to these bytes instead of copying them, so they must
        // outlive info.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), 0));
        // Scaling by the em at the field's own resolution puts both bitmaps on the same pixel
        // grid, so they can be compared pixel by pixel.
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, GlyphAtlas::px_per_em);
        for (char32_t cp : U"gSO@&8") {
            // Looping over a string literal also visits its terminating zero.
            if (cp == 0) continue;
            const int glyph = font->glyph_index(cp);
            const SdfBitmap field =
                font->render_sdf(glyph, GlyphAtlas::px_per_em, GlyphAtlas::padding,
                                 GlyphAtlas::on_edge, GlyphAtlas::distance_scale);
            int w = 0, h = 0, bx = 0, by = 0;
            unsigned char* bitmap =
                stbtt_GetGlyphBitmap(&info, scale, scale, glyph, &w, &h, &bx, &by);
            ASSERT_NE(bitmap, nullptr);
            int covered = 0, differ = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    const bool ink = bitmap[y * w + x] >= 128;
                    // Both offsets are measured from the glyph's origin, so their difference
                    // converts coordinates. With bx at 1 and a field offset of -5, bitmap column 0
                    // is field column 6.
                    const int fx = x + bx - field.offset.x, fy = y + by - field.offset.y;
                    ASSERT_TRUE(fx >= 0 && fy >= 0 && fx < field.width && fy < field.height);
                    const int v = field.pixels[fy * field.width + fx];
                    // Pixels the outline passes through may go either way.
                    const bool near_edge =
                        std::abs(v - GlyphAtlas::on_edge) < GlyphAtlas::distance_scale * 0.75f;
                    covered += ink;
                    differ += ink != (v >= GlyphAtlas::on_edge) && !near_edge;
                }
            stbtt_FreeBitmap(bitmap, nullptr);
            // Without a minimum of ink, two blank images would count as a match.
            EXPECT_GT(covered, 50) << file << " " << static_cast<unsigned>(cp);
            EXPECT_LE(differ, 2) << file << " " << static_cast<unsigned>(cp);
        }
    }
}

TEST(GlyphSdf, SquareWithAHoleByWinding) {
    // A 20 px square with a 10 px square hole wound the other way.
    const auto square = [](float lo, float hi, bool reverse) {
        std::vector<OutlineSegment> s{
            {{lo, lo}, {hi, lo}}, {{hi, lo}, {hi, hi}}, {{hi, hi}, {lo, hi}}, {{lo, hi}, {lo, lo}}};
        // Swapping the ends of each segment reverses the direction but not the shape, so the
        // windings of square and hole cancel inside the hole.
        if (reverse)
            for (auto& seg : s) std::swap(seg.a, seg.b);
        return s;
    };
    auto outline = square(0, 20, false);
    const auto hole = square(5, 15, true);
    outline.insert(outline.end(), hole.begin(), hole.end());
    // A padding of 4 on each side makes 20 + 2 * 4 = 28 pixels; the edge is 128 and each pixel of
    // distance is worth 16.
    const SdfBitmap f = distance_field(outline, 4, 128, 16);
    EXPECT_EQ(f.offset, glm::ivec2(-4, -4));
    EXPECT_EQ(f.width, 28);
    // Takes outline coordinates and skips the padding, so (0, 0) reads field pixel (4, 4).
    const auto at = [&](int x, int y) {
        return static_cast<int>(f.pixels[(y + 4) * f.width + x + 4]);
    };
    // Distances run from pixel centres: column 2 is centred on 2.5, and 2.5 * 16 = 40.
    EXPECT_EQ(at(2, 10), 128 + 40);   // 2.5 px inside the ring
    EXPECT_EQ(at(10, 10), 128 - 72);  // in the hole, 4.5 px from its edge
    EXPECT_EQ(at(-3, 10), 128 - 40);  // 2.5 px outside the square
    // An outline without segments gives no pixels at all, not even the padding.
    EXPECT_TRUE(distance_field({}, 4, 128, 16).pixels.empty());
}

}  // namespace
