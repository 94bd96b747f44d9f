/*
 * Checks how a FrameCache decides, frame by frame, whether the finished picture can be kept and
 * which rectangles of it must be put together again. Each case feeds update the same picture three
 * times to reach a settled state, makes one change and feeds it again. The cache compares a frame
 * with the one before, so the order of the calls matters and every case needs a cache of its own.
 */
#include "engine/render/frame_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The cache needs no GL context: these run wherever the tests run.
namespace {

constexpr glm::ivec2 kSize{320, 180};

// The right and bottom edges lie outside, so rectangles that touch do not share a point.
bool inside(const std::vector<glm::ivec4>& rects, glm::ivec2 p) {
    for (const glm::ivec4& r : rects)
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) return true;
    return false;
}

}  // namespace

// Three frames of a still picture, then one change: whether the picture stays kept, and what is
// put together again.
TEST(FrameCache, PutsTogetherOnlyWhatChanged) {
    enum class Redraw { None, Around, Drawn };  // Drawn: not kept, drawn as without the cache
    struct Picture {
        // An empty list means that nothing in the world changed, while no list at all means that
        // the world is drawn whole.
        std::optional<std::vector<glm::ivec4>> world = std::vector<glm::ivec4>{};
        std::vector<hw::UiDrawList> interface;
        // One entry for each texture. A raised y stands for new pixels in the same texture.
        std::vector<glm::u64vec2> textures{{3, 1}};
    };
    struct Case {
        std::string name;
        std::function<void(Picture&)> change;
        Redraw redraw;
        std::vector<glm::ivec2> holds;  // points the rectangles hold (Around)
    };
    // Reaches a command by its place in the list. Places 0 to 2 hold quads and place 3 the text,
    // for which std::get would throw here.
    auto quad = [](Picture& p, size_t i) -> hw::UiQuad& {
        return std::get<hw::UiQuad>(p.interface[0].commands[i]);
    };
    // A moved quad must redraw both where it was and where it is now. The first one spans x 10..30
    // and then 40..60, hence the points at 15 and 45.
    const std::vector<Case> cases = {
        {"nothing", [](Picture&) {}, Redraw::None, {}},
        {"the world in a corner",
         [](Picture& p) {
             p.world = std::vector<glm::ivec4>{{0, 0, 20, 10}};
         },
         Redraw::Around,
         {{5, 5}}},
        {"a quad moved",
         [&](Picture& p) { quad(p, 0).rect.x += 30; },
         Redraw::Around,
         {{15, 15}, {45, 15}}},
        {"a quad faded",
         [&](Picture& p) { quad(p, 1).color.a = 0.5f; },
         Redraw::Around,
         {{205, 105}}},
        {"a clipped quad moved within its clip",
         [&](Picture& p) { quad(p, 2).rect.y += 1; },
         Redraw::Around,
         {{100, 150}}},
        {"a text changed",
         [](Picture& p) { std::get<hw::UiTextDraw>(p.interface[0].commands[3]).text = "b"; },
         Redraw::Drawn,
         {}},
        {"a quad came",
         [](Picture& p) { p.interface[0].commands.push_back(hw::UiQuad{}); },
         Redraw::Drawn,
         {}},
        {"a canvas came", [](Picture& p) { p.interface.emplace_back(); }, Redraw::Drawn, {}},
        {"a picture's pixels changed", [](Picture& p) { p.textures[0].y++; }, Redraw::Drawn, {}},
        {"the world drawn whole", [](Picture& p) { p.world.reset(); }, Redraw::Drawn, {}},
        {"most of the world",
         [](Picture& p) {
             // That is 30000 of 57600 pixels, a little over half, and already enough to give up
             // keeping the picture.
             p.world = std::vector<glm::ivec4>{{0, 0, 300, 100}};
         },
         Redraw::Drawn,
         {}},
    };
    for (const Case& c : cases) {
        Picture p;
        hw::UiDrawList list;
        auto add_quad = [&](const char* texture, hw::Rect rect, std::optional<hw::Rect> clip) {
            hw::UiQuad q;
            q.texture = texture;
            q.rect = rect;
            q.clip = clip;
            list.commands.push_back(q);
        };
        add_quad("", {10, 10, 20, 20}, std::nullopt);
        add_quad("panel", {200, 100, 40, 40}, std::nullopt);
        // The quad runs across the whole width and past the bottom edge, but its clip shows only x
        // 90..110 and y 145..155. The point at 100, 150 lies within that.
        add_quad("", {0, 140, 320, 100}, hw::Rect{90, 145, 20, 10});
        hw::UiTextDraw text;
        text.text = "a";
        text.rect = {100, 10, 50, 20};
        list.commands.push_back(text);
        p.interface = {list};
        hw::FrameCache cache;
        // The first frame has nothing to be compared with, so it is not kept.
        EXPECT_FALSE(cache.update(kSize, p.world, p.interface, p.textures).kept) << c.name;
        const hw::FrameCache::Frame second = cache.update(kSize, p.world, p.interface, p.textures);
        EXPECT_TRUE(second.kept) << c.name;
        // The second frame shows that the picture stands still. All of it has to be put together
        // once before later frames can reuse it.
        EXPECT_EQ(second.redraw, (std::vector<glm::ivec4>{{0, 0, 320, 180}})) << c.name;
        EXPECT_TRUE(cache.update(kSize, p.world, p.interface, p.textures).redraw.empty()) << c.name;

        c.change(p);
        const hw::FrameCache::Frame f = cache.update(kSize, p.world, p.interface, p.textures);
        EXPECT_EQ(f.kept, c.redraw != Redraw::Drawn) << c.name;
        if (c.redraw == Redraw::None) {
            EXPECT_TRUE(f.redraw.empty()) << c.name;
        }
        if (c.redraw == Redraw::Around) {
            for (glm::ivec2 at : c.holds)
                EXPECT_TRUE(inside(f.redraw, at)) << c.name << " " << at.x;
            // This point is clear of everything that changes in these cases, so an answer that
            // simply redraws the whole picture fails.
            EXPECT_FALSE(inside(f.redraw, {300, 50})) << c.name;
        }
        // The frame after the change passes an empty world in place of p.world, because two of the
        // cases leave the world changing. The altered interface and textures are passed again as
        // they are and now count as still.
        if (c.redraw == Redraw::Drawn) {
            EXPECT_TRUE(f.redraw.empty()) << c.name;
            // Kept again from the next still frame, whole at first.
            const hw::FrameCache::Frame again =
                cache.update(kSize, std::vector<glm::ivec4>{}, p.interface, p.textures);
            EXPECT_TRUE(again.kept) << c.name;
            EXPECT_EQ(again.redraw, (std::vector<glm::ivec4>{{0, 0, 320, 180}})) << c.name;
        }
    }
}
