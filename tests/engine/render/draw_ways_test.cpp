/*
 * Checks the queue of draw ways that are expected, seen and then taken one by one, and the keys
 * that tell one way from another. A way joins the queue through expect, is struck out by seen when
 * play has already drawn it, and leaves through next. All of this rests on the key, so the second
 * test makes sure that each texture trait changes it.
 */
#include "engine/render/draw_ways.h"

#include <gtest/gtest.h>

#include <algorithm>

using hw::DrawTarget;
using hw::DrawWay;
using hw::DrawWays;
using hw::TextureKind;

namespace {

// Blending can be switched off to get a way that differs from another in that one trait.
DrawWay quad(DrawTarget target, bool blend = true) {
    DrawWay w;
    w.program = "quad_rgba";
    w.target = target;
    w.blend = blend;
    return w;
}

DrawWay blit(DrawTarget target, DrawWay::Stretch stretch) {
    DrawWay w;
    w.kind = DrawWay::Kind::Blit;
    w.target = target;
    w.stretch = stretch;
    return w;
}

}  // namespace

// Ways come in the order expected, each once, and never one play has drawn itself before.
TEST(DrawWays, ExpectedWaysComeInTurnSkippingThosePlayDrew) {
    using Stretch = DrawWay::Stretch;
    DrawWays ways;
    ways.expect(blit(DrawTarget::Screen, Stretch::Smooth));
    ways.expect(quad(DrawTarget::OffscreenFlat));
    ways.expect(blit(DrawTarget::Screen, Stretch::WholeMultiple));
    ways.expect(blit(DrawTarget::Screen, Stretch::Smooth));
    ways.expect(quad(DrawTarget::Screen));
    // The repeated smooth blit still counts here; it is dropped only later, when the ways are
    // taken out.
    EXPECT_EQ(ways.waiting(), 5u);
    ways.seen(quad(DrawTarget::Screen));
    // Same program and target as an expected way but without blending, so it has another key and
    // must not strike that way out.
    ways.seen(quad(DrawTarget::OffscreenFlat, false));
    std::vector<std::string> order;
    while (auto w = ways.next()) order.push_back(w->key());
    EXPECT_EQ(order, (std::vector<std::string>{
                         blit(DrawTarget::Screen, Stretch::Smooth).key(),
                         quad(DrawTarget::OffscreenFlat).key(),
                         blit(DrawTarget::Screen, Stretch::WholeMultiple).key(),
                     }));
    // The skipped ways are used up as well: three came out of five, yet none is left waiting.
    EXPECT_EQ(ways.waiting(), 0u);
}

// The driver builds new code for a texture of another format, filtering, wrapping, with or
// without mipmaps, or with sides that are powers of two or not.
TEST(DrawWays, TexturesThatTheDriverTellsApartGiveWaysOfTheirOwn) {
    // The defaults serve as the base, and each variant below changes a single field, so a key that
    // left out that field would show up as a duplicate.
    const TextureKind plain;
    TextureKind r8, nearest, clamp, mipmapped, odd_width, odd_height;
    r8.format = hw::TextureFormat::R8;
    nearest.filter = hw::TextureFilter::Nearest;
    clamp.wrap = hw::TextureWrap::Clamp;
    mipmapped.mipmaps = true;
    odd_width.pot_width = false;
    odd_height.pot_height = false;
    DrawWay base = quad(DrawTarget::Screen);
    base.textures = {{"u_texture", plain}};
    std::vector<std::string> keys{base.key()};
    for (const TextureKind& k : {r8, nearest, clamp, mipmapped, odd_width, odd_height}) {
        DrawWay w = base;
        w.textures = {{"u_texture", k}};
        keys.push_back(w.key());
    }
    // std::unique only finds equal neighbours, so the seven keys have to be sorted first. It
    // returns the end when it removed nothing.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());

    // The width of 6 is not a power of two and the height of 4 is, so only the width flag may
    // differ from the defaults.
    const hw::Texture odd(hw::TextureFormat::Rgba8, 6, 4, std::vector<uint8_t>(6 * 4 * 4, 0));
    EXPECT_EQ(TextureKind::of(odd), odd_width);
    hw::Texture sharp(hw::TextureFormat::Rgba8, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 0));
    sharp.set_filter(hw::TextureFilter::Nearest);
    sharp.set_mipmaps(true);
    // Mipmaps are made for smoothly filtered textures only.
    EXPECT_EQ(TextureKind::of(sharp), nearest);
}
