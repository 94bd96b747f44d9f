/*
 * Feeds a world cache successive views and draw lists and checks its answer for each frame:
 * whether to draw into the kept target, and which rectangles to draw again. The first test runs a
 * table of changes, each on a fresh world that has been held still for two frames, then checks the
 * changed frame and one more still frame. The second asks for the target from the start and then
 * makes the cache forget it. The cache carries state from call to call, so the order of the
 * updates is part of what is tested.
 */
#include "engine/render/world_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "test_scene.h"

// The cache needs no GL context: these run wherever the tests run.
namespace {

// Width and height in pixels; the whole-target rectangles and the panel written out below repeat
// these numbers and have to change with them.
constexpr glm::ivec2 kTarget{320, 180};

// Scales about the box's own centre and then moves it, so the position is not scaled.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// Rectangles are x, y, width and height, with the right and bottom edges left out: one at x = 0
// and 320 wide holds column 319 but not 320.
bool inside(const std::vector<glm::ivec4>& rects, glm::ivec2 p) {
    for (const glm::ivec4& r : rects)
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) return true;
    return false;
}

// Pixels shared by two rectangles count twice, so the sum is never less than the area really
// covered and an upper limit checked on it is on the strict side.
long area(const std::vector<glm::ivec4>& rects) {
    long a = 0;
    for (const glm::ivec4& r : rects) a += static_cast<long>(r.z) * r.w;
    return a;
}

}  // namespace

// Three frames of a still view, then one change: what is drawn again, and where.
TEST(WorldCache, DrawsAgainOnlyWhatChanged) {
    // Nothing expects an empty list, Around some rectangles that stay well below the full area,
    // and Whole exactly one rectangle the size of the target.
    enum class Redraw { Nothing, Around, Whole };
    struct World {
        TestScene scene;
        hw::WorldView view;
    };
    struct Case {
        std::string name;
        std::function<void(World&)> change;
        bool into_target;
        Redraw redraw;
        // Screen points the redrawn rectangles hold (Around), from the top left.
        std::vector<glm::ivec2> holds;
    };
    // Boxes at screen columns about 80 (x = -2), 160 (x = 0) and 240 (x = 2), 90 down, one
    // wholly and one half under the panel.
    const std::vector<Case> cases = {
        {"nothing", [](World&) {}, true, Redraw::Nothing, {}},
        {"a box moved a little",
         [](World& w) {
             // Two points are asked for because both places need drawing: the old one to uncover
             // what was behind the box, the new one to show it there.
             w.scene.draws[2].world = at({2.3f, 0, 0});
         },
         true,
         Redraw::Around,
         {{240, 90}, {252, 90}}},
        {"two boxes moved",
         [](World& w) {
             // The two boxes stand at opposite sides, and the area limit below still applies, so
             // one rectangle spanning all between them down to the bottom edge would not pass as a
             // small redraw.
             w.scene.draws[0].world = at({-2, 0.2f, 0});
             w.scene.draws[2].world = at({2, 0.2f, 0});
         },
         true,
         Redraw::Around,
         {{80, 90}, {240, 90}}},
        {"a box recoloured",
         [](World& w) {
             // Index 1 is the material that only the middle box uses. Its pointer and the box's
             // matrix stay the same, so the change can only be noticed through the material's
             // contents.
             w.scene.materials[1]->set_color("_Col1", {1, 0, 0, 1});
         },
         true,
         Redraw::Around,
         {{160, 90}}},
        {"the pixels of a box's texture",
         [](World& w) {
             const uint8_t red[] = {255, 0, 0, 255};
             // One pixel of the texture is enough. The draw item and the material still point at
             // the same objects, so the cache has to notice that the texture's contents changed.
             w.scene.face->update(0, 0, 1, 1, red);
         },
         true,
         Redraw::Around,
         {{240, 90}}},
        {"a box beside the view moved",
         [](World& w) {
             // Out of sight both before and after the move, so no pixel of the kept picture is out
             // of date.
             w.scene.draws[3].world = at({61, 0, 0});
         },
         true,
         Redraw::Nothing,
         {}},
        {"a box under the panel moved",
         [](World& w) {
             w.scene.draws[4].world = at({0.2f, 2.2f, 0});
         },
         true,
         Redraw::Nothing,
         {}},
        {"a box half under the panel moved",
         [](World& w) {
             // Only the part below the panel shows. The panel ends at row 60, and the point asked
             // for, in row 65, lies just under that edge.
             w.scene.draws[5].world = at({-2.2f, 1.5f, 0});
         },
         true,
         Redraw::Around,
         {{80, 65}}},
        {"a box round the eye moved",
         [](World& w) {
             // The eye is at z = -5 and the unit box now spans -5.7 to -4.7, so it has corners
             // behind the eye and its outline cannot be had by simply projecting them.
             w.scene.draws[3].world = at({0, 0, -5.2f});
         },
         false,
         Redraw::Whole,
         {}},
        {"a box came",
         [](World& w) {
             // Grows the draw list from six items to seven, so it no longer matches the previous
             // frame's item for item.
             w.scene.add_box({0, 1, 0}, glm::vec3(0.5f), {1, 1, 1, 1});
         },
         false,
         Redraw::Whole,
         {}},
        {"a big box crossed the view",
         [](World& w) {
             w.scene.draws[1].world = at({0, 0, 0}, glm::vec3(3, 2, 1));
         },
         false,
         Redraw::Whole,
         {}},
        {"the camera moved",
         [](World& w) { w.view.camera.position.x += 0.01f; },
         false,
         Redraw::Whole,
         {}},
        {"the light changed",
         [](World& w) { w.view.light.color.x += 0.1f; },
         false,
         Redraw::Whole,
         {}},
        {"a panel over the world moved",
         [](World& w) { w.view.covered[0].x += 1; },
         false,
         Redraw::Whole,
         {}},
        {"the backdrop's picture changed",
         [](World& w) { w.view.backdrop_textures[0].y++; },
         false,
         Redraw::Whole,
         {}},
        {"the target grew", [](World& w) { w.view.size.x++; }, false, Redraw::Whole, {}},
    };
    for (const Case& c : cases) {
        // A new world and a new cache for each case, so that no change or kept frame leaks into
        // the next one.
        World w;
        // The cases reach the materials by index, so the order of these calls matters: plain is 0,
        // own is 1 and faced is 2. The scene's constructor adds none before them.
        hw::Material& plain = w.scene.material(hw::shaders::kColorDetailMap);
        hw::Material& own = w.scene.material(hw::shaders::kColorDetailMap);
        hw::Material& faced = w.scene.material(hw::shaders::kUnlitTransparent);
        faced.set_texture("_MainTex", w.scene.face);
        // The cases change these by index: 0 to 2 are the left, middle and right boxes, 3 is far
        // outside the view, 4 is hidden by the panel and 5 is partly hidden.
        w.scene.draws = {
            {w.scene.box.get(), 0, &plain, at({-2, 0, 0}), 0},
            {w.scene.box.get(), 0, &own, at({0, 0, 0}), 0},
            {w.scene.box.get(), 0, &faced, at({2, 0, 0}), 0},
            {w.scene.box.get(), 0, &plain, at({60, 0, 0}), 0},
            {w.scene.box.get(), 0, &plain, at({0, 2.2f, 0}), 0},
            {w.scene.box.get(), 0, &plain, at({-2, 1.5f, 0}), 0},
        };
        w.view.size = kTarget;
        w.view.camera.position = {0, 0, -5};
        // An opaque panel over the top third.
        w.view.covered = {{0, 0, 320, 60}};
        w.view.backdrop_textures = {{7, 1}};
        hw::WorldCache cache;
        const hw::WorldCache::Frame first = cache.update(w.view, w.scene.draws, false);
        EXPECT_FALSE(first.into_target) << c.name << ": nothing to keep yet";
        EXPECT_EQ(first.redraw, (std::vector<glm::ivec4>{{0, 0, 320, 180}})) << c.name;
        // The second frame is still drawn whole, since the first did not go into the target and
        // there is nothing in it to reuse. Only from the third frame on can a redraw be partial.
        const hw::WorldCache::Frame second = cache.update(w.view, w.scene.draws, false);
        EXPECT_TRUE(second.into_target) << c.name << ": a still view is kept";
        EXPECT_EQ(second.redraw, first.redraw) << c.name;

        c.change(w);
        const hw::WorldCache::Frame f = cache.update(w.view, w.scene.draws, false);
        EXPECT_EQ(f.into_target, c.into_target) << c.name;
        // Read after the change, because one case widens the target: its whole rectangle is then
        // 321 by 180.
        const glm::ivec2 size = w.view.size;
        switch (c.redraw) {
            case Redraw::Nothing:
                EXPECT_TRUE(f.redraw.empty()) << c.name;
                break;
            case Redraw::Whole:
                EXPECT_EQ(f.redraw, (std::vector<glm::ivec4>{{0, 0, size.x, size.y}})) << c.name;
                break;
            case Redraw::Around:
                ASSERT_FALSE(f.redraw.empty()) << c.name;
                for (glm::ivec2 p : c.holds)
                    EXPECT_TRUE(inside(f.redraw, p)) << c.name << " " << p.x;
                // The rectangles must add up to less than a third of the target, 19200 of its
                // 57600 pixels; otherwise a full redraw would pass as a partial one.
                EXPECT_LT(area(f.redraw) * 3, static_cast<long>(size.x) * size.y) << c.name;
                for (const glm::ivec4& r : f.redraw) {
                    EXPECT_GE(r.x, 0) << c.name;
                    EXPECT_GE(r.y, 60) << c.name << ": nothing under the panel";
                    EXPECT_LE(r.x + r.z, size.x) << c.name;
                    EXPECT_LE(r.y + r.w, size.y) << c.name;
                }
                break;
        }
        // Still again: nothing more to draw once the change is kept, and all of it once it
        // was not.
        const hw::WorldCache::Frame after = cache.update(w.view, w.scene.draws, false);
        EXPECT_TRUE(after.into_target) << c.name;
        if (c.into_target) {
            EXPECT_TRUE(after.redraw.empty()) << c.name;
        } else {
            EXPECT_EQ(after.redraw, (std::vector<glm::ivec4>{{0, 0, size.x, size.y}})) << c.name;
        }
    }
}

// Drawn smaller, the world is always in the target; a frame it could not be kept is drawn whole
// next time.
TEST(WorldCache, IntoTheTargetWhenAskedAndWholeAfterForgetting) {
    TestScene scene;
    hw::Material& m = scene.material(hw::shaders::kColorDetailMap);
    scene.draws = {{scene.box.get(), 0, &m, at({0, 0, 0}), 0}};
    hw::WorldView view;
    view.size = kTarget;
    view.camera.position = {0, 0, -5};
    const std::vector<glm::ivec4> whole{{0, 0, 320, 180}};
    hw::WorldCache cache;
    // With true passed, even the first frame goes into the target, where the other test's first
    // frame with false did not.
    hw::WorldCache::Frame f = cache.update(view, scene.draws, true);
    EXPECT_TRUE(f.into_target);
    EXPECT_EQ(f.redraw, whole);
    EXPECT_TRUE(cache.update(view, scene.draws, true).redraw.empty());
    // A moved camera outdates every pixel, but the frame still goes into the target because it was
    // asked for.
    view.camera.position.y = 1;
    f = cache.update(view, scene.draws, true);
    EXPECT_TRUE(f.into_target);
    EXPECT_EQ(f.redraw, whole);
    cache.forget();
    // Nothing in the view or draws has changed since the last call, so the full redraw comes from
    // forgetting alone. With false passed, the cache answers as it does on a very first frame.
    f = cache.update(view, scene.draws, false);
    EXPECT_FALSE(f.into_target);
    EXPECT_EQ(f.redraw, whole);
}
