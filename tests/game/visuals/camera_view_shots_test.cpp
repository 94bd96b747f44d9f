#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture_store.h"
#include "engine/ui/ui_system.h"
#include "support/gl_fixture.h"
#include "support/level_scene.h"
#include "support/screen_shapes.h"
#include "support/shots_folder.h"

using CameraViewShots = GlTest;

namespace {

// The free cell nearest to a spot on the ground (x, z).
glm::vec3 NearestFreeCell(const mapControl& map, glm::vec2 target) {
    glm::vec3 best(0.0f);
    float nearest = 1e9f;
    for (const glm::vec3& p : map.empty_spaces())
        if (const float d = glm::distance(glm::vec2(p.x, p.z), target); d < nearest)
            nearest = d, best = p;
    return best;
}

// A free cell just beyond a tall object of this name (on the far side from the camera), well
// inside the store; false when the store has none.
bool SpotBehind(const mapControl& map, const std::string& name, glm::vec3& spot) {
    for (hw::GameObject* o : map.instantiated_scenery) {
        const glm::vec3 p = o->position();
        if (o->name() != name || p.x < 5 || p.x > 24 || p.z < 5 || p.z > 24) continue;
        if (!map.map_empty_at(p + glm::vec3(0, 0, 1))) continue;
        spot = p + glm::vec3(0, 0, 0.9f);
        return true;
    }
    return false;
}

// Plays a level at a screen shape until the store opens, then stands the player at each moment
// of a look round the store: the start row, each corner of the store and both sides, and with
// `every_moment` also just behind a wall and a shelf and beside a cashier. `seen` gets the
// moment's name once the camera has settled there.
void LookRoundTheStore(
    int level, const ScreenShape& shape, bool every_moment,
    const std::function<void(level_test::LevelScene&, const std::string&)>& seen) {
    level_test::LevelScene s(level);
    ASSERT_TRUE(s.loaded);
    hw::Ui::set_screen_size(shape.size);
    ASSERT_TRUE(s.UntilIntro());
    ASSERT_TRUE(s.PressOnUntilRunning(40.0));
    seen(s, "start");
    hw::GameObject& player = s.gc().player_humanoid->game_object();
    auto stand_at = [&](glm::vec3 p) {
        for (int i = 0; i < 90; i++) {
            player.set_position(p);
            s.harness->frames(1);
        }
    };
    const struct {
        const char* name;
        glm::vec2 corner;
    } corners[] = {{"corner_near_left", {0, 0}}, {"corner_near_right", {1, 0}},
                   {"corner_far_left", {0, 1}},  {"corner_far_right", {1, 1}},
                   {"side_left", {0, 0.5f}},     {"side_right", {1, 0.5f}}};
    for (const auto& c : corners) {
        stand_at(NearestFreeCell(s.map(), c.corner * static_cast<float>(mapControl::map_w - 1)));
        seen(s, c.name);
    }
    if (!every_moment) return;
    for (const char* tall : {"wall", "shelf_two_tone", "shelf_one_tone"}) {
        glm::vec3 spot;
        if (!SpotBehind(s.map(), tall, spot)) continue;
        stand_at(spot);
        seen(s, std::string("behind_") + tall);
    }
    if (!s.map().cashier_positions().empty()) {
        const glm::vec3 till = s.map().cashier_positions().front();
        stand_at(NearestFreeCell(s.map(), glm::vec2(till.x, till.z + 2.0f)));
        seen(s, "cashier");
    }
}

}  // namespace

// For a look by eye: HW_VIEW_SHOTS=DIR saves what the play camera shows in levels 1, 3, 8, 13
// and 24: the start row, the player in each corner of the store and at both sides, just behind a
// wall and a shelf, and beside a cashier, at every screen shape, as
// DIR/<shape>_<level>_<moment>.png. HW_SHOTS_SHAPE keeps one shape.
TEST_F(CameraViewShots, SavesThePlayCameraAroundTheStore) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_VIEW_SHOTS");
    for (const ScreenShape& shape : ShotShapes()) {
        hw::RenderTarget target(shape.size.x, shape.size.y);
        hw::SceneRenderer scene_renderer(*renderer);
        for (int level : {1, 3, 8, 13, 24}) {
            SCOPED_TRACE(level);
            const std::string prefix =
                dir.string() + "/" + shape.name + "_" + std::to_string(level) + "_";
            LookRoundTheStore(
                level, shape, true, [&](level_test::LevelScene& s, const std::string& name) {
                    scene_renderer.render(s.harness->scene(), shape.size, &target);
                    EXPECT_TRUE(renderer->read_back(&target).save_png(prefix + name + ".png"));
                });
        }
    }
}

// With the background painted a colour nothing else has, no pixel of the screen's top row, where
// the view reaches farthest, shows it: at the start row, in the store's corners and at its sides
// the camera sees the store and the car park round it, at every screen shape.
class TopRowAtAScreenShape : public GlTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(TopRowAtAScreenShape, ShowsNoBackgroundBesideTheOuterWalls) {
    const glm::u8vec4 kMarker(255, 0, 255, 255);
    const ScreenShape& shape = GetParam();
    // Half the pixels, the same shape: the camera frames for the shape.
    const glm::ivec2 size = shape.size / 2;
    hw::RenderTarget target(size.x, size.y);
    hw::SceneRenderer scene_renderer(*renderer);
    for (int level : {1, 13, 24}) {
        SCOPED_TRACE(level);
        LookRoundTheStore(level, shape, false,
                          [&](level_test::LevelScene& s, const std::string& name) {
                              hw::publish_sprite(mapControl::kBackgroundSprite, 1, 1,
                                                 {kMarker.r, kMarker.g, kMarker.b, kMarker.a});
                              scene_renderer.render(s.harness->scene(), size, &target);
                              const hw::Bitmap shot = renderer->read_back(&target);
                              int background = 0;
                              for (int x = 0; x < shot.width; x++)
                                  background += shot.pixel(x, 0) == kMarker;
                              EXPECT_EQ(background, 0) << name;
                          });
    }
}

INSTANTIATE_TEST_SUITE_P(CameraViewShots, TopRowAtAScreenShape, ::testing::ValuesIn(kScreenShapes),
                         [](const auto& info) { return std::string(info.param.name); });
