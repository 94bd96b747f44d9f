#include "engine/render/draw_ways.h"

#include <gtest/gtest.h>

#include <algorithm>

using hw::DrawTarget;
using hw::DrawWay;
using hw::DrawWays;
using hw::TextureKind;

namespace {

DrawWay mesh(std::string program, DrawTarget target = DrawTarget::Screen) {
    DrawWay w;
    w.program = std::move(program);
    w.target = target;
    w.depth_test = w.depth_write = true;
    return w;
}

DrawWay quad(DrawTarget target) {
    DrawWay w;
    w.kind = DrawWay::Kind::Dynamic;
    w.program = "quad_rgba";
    w.target = target;
    w.blend = true;
    return w;
}

DrawWay blit(DrawTarget target) {
    DrawWay w;
    w.kind = DrawWay::Kind::Blit;
    w.target = target;
    return w;
}

std::vector<DrawWay> drain(DrawWays& ways) {
    std::vector<DrawWay> out;
    while (auto w = ways.next()) out.push_back(*w);
    return out;
}

}  // namespace

// What play draws into one kind of target it may soon draw into the others: those are
// prepared, each once, and never one play has drawn itself.
TEST(DrawWays, ADrawSeenIsPreparedForTheOtherTargetsItMayMeet) {
    const struct {
        DrawWay seen;
        std::vector<DrawTarget> prepared;
    } cases[] = {
        {mesh("color_detail"), {DrawTarget::Offscreen}},
        {mesh("color_detail", DrawTarget::Offscreen), {DrawTarget::Screen}},
        {quad(DrawTarget::Screen), {DrawTarget::Offscreen, DrawTarget::OffscreenFlat}},
        {quad(DrawTarget::OffscreenFlat), {DrawTarget::Screen, DrawTarget::Offscreen}},
        {blit(DrawTarget::Screen), {DrawTarget::OffscreenFlat}},
    };
    for (const auto& c : cases) {
        DrawWays ways;
        ways.seen(c.seen);
        ways.seen(c.seen);
        std::vector<DrawTarget> prepared;
        for (const DrawWay& w : drain(ways)) {
            EXPECT_EQ(w.program, c.seen.program);
            prepared.push_back(w.target);
        }
        EXPECT_EQ(prepared, c.prepared) << c.seen.key();
    }
}

TEST(DrawWays, ExpectedWaysComeFirstAndWaysPlayDrewMeanwhileAreSkipped) {
    DrawWays ways;
    ways.expect_later(blit(DrawTarget::Screen));
    ways.expect_later(quad(DrawTarget::Screen));
    ways.expect(mesh("lit_texture"));
    ways.expect(mesh("color_detail_gold"));
    ways.expect(mesh("lit_texture"));
    EXPECT_EQ(ways.waiting(), 4u);
    ways.seen(quad(DrawTarget::Screen));
    ways.seen(mesh("color_detail_gold"));
    std::vector<std::string> order;
    for (const DrawWay& w : drain(ways)) order.push_back(w.key());
    // The gold mesh and the quad on the screen were drawn by play meanwhile; what they may
    // meet next in the other targets is prepared after the ways expected before them, and
    // before those needed only later.
    EXPECT_EQ(order, (std::vector<std::string>{
                         mesh("lit_texture").key(),
                         quad(DrawTarget::Offscreen).key(),
                         quad(DrawTarget::OffscreenFlat).key(),
                         mesh("color_detail_gold", DrawTarget::Offscreen).key(),
                         blit(DrawTarget::Screen).key(),
                     }));
    EXPECT_EQ(ways.waiting(), 0u);
}

// The driver builds new code for a texture of another format, filtering, wrapping, with or
// without mipmaps, or with sides that are powers of two or not.
TEST(DrawWays, TexturesThatTheDriverTellsApartGiveWaysOfTheirOwn) {
    const TextureKind plain;
    TextureKind r8, nearest, clamp, mipmapped, odd_width, odd_height;
    r8.format = hw::TextureFormat::R8;
    nearest.filter = hw::TextureFilter::Nearest;
    clamp.wrap = hw::TextureWrap::Clamp;
    mipmapped.mipmaps = true;
    odd_width.pot_width = false;
    odd_height.pot_height = false;
    DrawWay base = mesh("lit_texture");
    base.textures = {{"_MainTex", plain}};
    std::vector<std::string> keys{base.key()};
    for (const TextureKind& k : {r8, nearest, clamp, mipmapped, odd_width, odd_height}) {
        DrawWay w = base;
        w.textures = {{"_MainTex", k}};
        keys.push_back(w.key());
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());

    const hw::Texture odd(hw::TextureFormat::Rgba8, 6, 4, std::vector<uint8_t>(6 * 4 * 4, 0));
    EXPECT_EQ(TextureKind::of(odd), odd_width);
    hw::Texture sharp(hw::TextureFormat::Rgba8, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 0));
    sharp.set_filter(hw::TextureFilter::Nearest);
    sharp.set_mipmaps(true);
    // Mipmaps are made for smoothly filtered textures only.
    EXPECT_EQ(TextureKind::of(sharp), nearest);
}
