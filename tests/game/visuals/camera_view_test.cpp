// The level camera's view of the store: framing near the outer walls and the wall cut-away.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/level/virtual_button.h"
#include "game/visuals/camera_framing.h"
#include "game/visuals/scenery_cutaway.h"
#include "support/level_scene.h"
#include "support/screen_shapes.h"
#include "support/seen_ground.h"

namespace {

TEST(CameraFraming, SlidesTheViewInsideTheStore) {
    const CameraFraming::Area store{{-0.5f, 0.5f}, {29.5f, 29.5f}};
    // A screen twice as wide as high: beside the buttons the head may go half the half width
    // out, above them 0.88 of it. Raised a third of the half view toward the near wall, the
    // player is above them; by less than a sixth, still beside them.
    const CameraFraming::Lens lens{2.0f, 10.0f, 0.0f};
    struct Case {
        const char* what;
        CameraFraming::Area seen;
        glm::vec2 shift;
    };
    const Case cases[] = {
        {"inside: no slide", {{5, 5}, {15, 12}}, {0, 0}},
        {"past the near wall: slid away from it", {{5, -1}, {15, 6}}, {0, 1.5f}},
        {"past the far and right walls", {{20, 25}, {31, 30.5f}}, {-1.5f, -1}},
        {"past a side wall at the near wall: the player beside the buttons",
         {{-8, 0.5f}, {12, 7.5f}},
         {5, 0}},
        {"past a side wall with the store going on below: raised clear of the buttons",
         {{-8, 5}, {12, 12}},
         {7.5f, -0.8436f}},
        {"just short of the buttons' reach: the raise sets in",
         {{-5.025f, 5}, {14.975f, 12}},
         {4.525f, -0.2625f}},
        {"a little past the buttons' reach: raised just as far as that needs",
         {{-6.45f, 5}, {13.55f, 12}},
         {5.95f, -0.6963f}},
        {"past a side wall near the far wall: the player raised above the buttons",
         {{-8, 25}, {12, 31}},
         {7.5f, -1.5f}},
        {"never further than the strip at the side", {{-20, 25}, {0, 31}}, {8.8f, -1.5f}},
        {"along, at most part of the half view", {{5, -10}, {15, 2}}, {0, 0.55f * 6}},
        {"past the near wall the player is lowered beside the buttons",
         {{-20, -3}, {0, 4}},
         {5, 0.55f * 3.5f}},
        {"a store narrower than the view is centred", {{-8, 5}, {34, 12}}, {1.5f, 0}},
        {"as far as the strip at the side allows, raised", {{-40, 5}, {40, 12}}, {8.8f, -1.05f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 s = CameraFraming::ShiftInside(c.seen, store, lens);
        EXPECT_NEAR(s.x, c.shift.x, 1e-4) << c.what;
        EXPECT_NEAR(s.y, c.shift.y, 1e-4) << c.what;
    }
}

// Walking up to a side wall in the middle of the store, the view slides across and the player
// rises above the buttons without a jump anywhere on the way.
TEST(CameraFraming, SlidesSmoothlyUpToASideWall) {
    const CameraFraming::Area store{{-0.5f, 0.5f}, {29.5f, 29.5f}};
    const CameraFraming::Lens lens{2.0f, 10.0f, 0.0f};
    glm::vec2 last = CameraFraming::ShiftInside({{0, 5}, {20, 12}}, store, lens);
    for (float left = -0.01f; left > -15.0f; left -= 0.01f) {
        const glm::vec2 s = CameraFraming::ShiftInside({{left, 5}, {left + 20, 12}}, store, lens);
        ASSERT_LT(glm::distance(s, last), 0.05f) << "seen from " << left;
        last = s;
    }
    EXPECT_NEAR(last.x, 8.8f, 1e-4f);
    EXPECT_NEAR(last.y, -1.05f, 1e-4f);
}

// The buttons' columns take a fixed share of the screen's height, so a wider screen leaves the
// player more of its half width beside them (at the near wall, where the player cannot be raised
// above them); the player nearer the camera, lower on the screen, comes out further for the same
// slide.
TEST(CameraFraming, ReachesFurtherOnWiderScreens) {
    const CameraFraming::Area store{{-0.5f, 0.5f}, {29.5f, 29.5f}};
    struct Case {
        const char* what;
        CameraFraming::Lens lens;
        CameraFraming::Area seen;
        float across;
    };
    const CameraFraming::Area past_left{{-25, 0.5f}, {0, 7.5f}};
    const Case cases[] = {
        {"16:9", {16.0f / 9.0f, 10, 0}, past_left, 4.375f},
        {"phone 2160x1000", {2.16f, 10, 0}, past_left, 5.37f},
        {"tablet 1440x1000", {1.44f, 10, 0}, past_left, 3.06f},
        {"a screen narrower than the buttons", {1.0f, 10, 0}, past_left, 0.0f},
        {"slid 1.5 toward the far wall, the player nearer",
         {2.0f, 10, 1},
         {{-25, -1}, {0, 6}},
         4.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CameraFraming::ShiftInside(c.seen, store, c.lens).x, c.across, 0.01f) << c.what;
}

TEST(SceneryCutaway, CutsWhatStandsOnTheSightLineFromTheCamera) {
    using Box = SceneryCutaway::Box;
    const glm::vec3 player(10, 0, 10);
    // The follow camera: high above, a few units toward -z.
    const glm::vec3 behind(10, 10.5f, 6.5f);
    // Slid sideways by the framing near an outer wall.
    const glm::vec3 aside(6, 10.5f, 6.5f);
    auto cell = [](float x, float z, float top) {
        return Box{{x - 0.5f, 0, z - 0.5f}, {x + 0.5f, top, z + 0.5f}};
    };
    struct Case {
        const char* what;
        Box box;
        glm::vec3 camera;
        bool hides;
    };
    const Case cases[] = {
        {"a wall just in front", cell(10, 9, 2.2f), behind, true},
        {"a wall in front, a little to the side", cell(10.7f, 9, 2.2f), behind, true},
        {"a wall behind", cell(10, 11, 2.2f), behind, false},
        {"a wall far in front, under the sight line", cell(10, 6, 2.2f), behind, false},
        {"a wall beside", cell(12, 10, 2.2f), behind, false},
        {"a tall shelf in front", cell(10, 9, 1.75f), behind, true},
        {"a counter in front is lower than the sight line", cell(10, 9, 0.9f), behind, false},
        {"a poster box overhead", {{9, 1.7f, 9}, {11, 3.0f, 11}}, behind, true},
        {"a wall poster on the wall in front",
         {{9.5f, 0.7f, 9.45f}, {10.5f, 2.0f, 9.5f}},
         behind,
         true},
        {"a wall to the left, seen from a camera slid left", cell(9, 10, 2.2f), aside, true},
        {"the same wall from straight behind", cell(9, 10, 2.2f), behind, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneryCutaway::Hides(c.box, player, c.camera), c.hides) << c.what;
}

// In a real store: a wall and a tall shelf sink to the cut height while the player stands just
// behind them (on the far side from the camera) and stand up again once the player has walked
// away; the pack on the shelf stays on its top tier all the way down and up.
TEST(SceneryCutaway, TallSceneryInFrontOfThePlayerSinksAndRisesAgain) {
    level_test::LevelScene level(1);
    ASSERT_TRUE(level.loaded);
    ASSERT_TRUE(level.UntilIntro());
    level.PlayerByHand();
    level.gc().CamOverPlayers();
    const mapControl& map = level.map();
    auto pack_on = [&](const hw::GameObject& shelf) -> hw::GameObject* {
        for (hw::GameObject* tp : map.toilet_papers_remaining)
            if (glm::distance(tp->position(), shelf.position()) < 0.01f) return tp;
        return nullptr;
    };
    for (const char* name : {"wall", "shelf_two_tone"}) {
        SCOPED_TRACE(name);
        const bool shelf = std::string_view(name) != "wall";
        hw::GameObject* tall = nullptr;
        // One well inside the store, so the camera looks at it from straight behind.
        for (hw::GameObject* o : map.instantiated_scenery) {
            const glm::vec3 p = o->position();
            if (o->name() == name && p.x > 5 && p.x < 24 && p.z > 5 && p.z < 24 &&
                (!shelf || pack_on(*o))) {
                tall = o;
                break;
            }
        }
        ASSERT_TRUE(tall);
        // Its full height, from the top of its highest part.
        const float top = shelf ? 1.73f : 2.23f;
        hw::GameObject* pack_model = shelf ? pack_on(*tall)->find("Model") : nullptr;
        const hw::GameObject* spot = tall->find("roll spot");
        auto pack_on_its_tier = [&] {
            if (!pack_model) return;
            EXPECT_NEAR(pack_model->position().y, spot->position().y, 1e-4);
        };
        hw::GameObject& player = level.gc().player_humanoid->game_object();
        auto stand_at = [&](glm::vec3 p, int frames) {
            for (int i = 0; i < frames; i++) {
                player.set_position(p);
                level.harness->frames(1);
                pack_on_its_tier();
            }
        };
        // It eases down over several frames, never rising on the way.
        int easing = 0;
        float last = 1.0f;
        for (int i = 0; i < 60; i++) {
            stand_at(tall->position() + glm::vec3(0, 0, 0.9f), 1);
            const float now = tall->local_scale().y;
            EXPECT_LE(now, last);
            easing += now < 1.0f && now * top > SceneryCutaway::kCutTop + 0.01f;
            last = now;
        }
        EXPECT_GE(easing, 4);
        EXPECT_NEAR(tall->local_scale().y * top, SceneryCutaway::kCutTop, 0.01f);
        if (pack_model) {
            EXPECT_LT(pack_model->position().y, SceneryCutaway::kCutTop);
        }
        stand_at(tall->position() + glm::vec3(0, 0, -6), 60);
        EXPECT_EQ(tall->local_scale().y, 1.0f);
        if (pack_model) {
            EXPECT_NEAR(pack_model->position().y, 1.02f, 1e-4);
        }
    }
}

// A run that draws nothing cuts nothing: the wall the player stands behind keeps its height.
TEST(SceneryCutaway, NothingIsCutInARunThatDrawsNothing) {
    level_test::LevelScene level(1);
    ASSERT_TRUE(level.loaded);
    hw::engine().set_frames_drawn(false);
    ASSERT_TRUE(level.UntilIntro());
    level.PlayerByHand();
    level.gc().CamOverPlayers();
    hw::GameObject* wall = nullptr;
    for (hw::GameObject* o : level.map().instantiated_scenery) {
        const glm::vec3 p = o->position();
        if (o->name() == "wall" && p.x > 5 && p.x < 24 && p.z > 5 && p.z < 24) {
            wall = o;
            break;
        }
    }
    ASSERT_TRUE(wall);
    hw::GameObject& player = level.gc().player_humanoid->game_object();
    for (int i = 0; i < 30; i++) {
        player.set_position(wall->position() + glm::vec3(0, 0, 0.9f));
        level.harness->frames(1);
    }
    EXPECT_EQ(wall->local_scale().y, 1.0f);
}

// Share of a row of the screen (y from -1 at the bottom to 1 at the top) that meets no ground
// and shows the empty background.
float VoidShare(const glm::mat4& view_projection, float y, const SeenGround& ground) {
    const glm::mat4 to_world = glm::inverse(view_projection);
    int empty = 0;
    constexpr int kColumns = 64;
    for (int c = 0; c < kColumns; c++) {
        const float x = -1.0f + 2.0f * (c + 0.5f) / kColumns;
        const glm::vec4 a = to_world * glm::vec4(x, y, -1.0f, 1.0f);
        const glm::vec4 b = to_world * glm::vec4(x, y, 1.0f, 1.0f);
        const glm::vec3 from = glm::vec3(a) / a.w, dir = glm::vec3(b) / b.w - from;
        const glm::vec3 hit = from + dir * (-from.y / dir.y);
        empty += dir.y >= 0.0f || !ground.Covers({hit.x, hit.z});
    }
    return static_cast<float>(empty) / kColumns;
}

// In real stores, at each screen shape: wherever the player stands along the outer walls, the
// play camera keeps its feet and head off the action buttons and the movement keys, shows little
// of what lies beyond the outer walls, and what it shows there is the car park round the store:
// no row of the screen shows the empty background, at the start row either.
class FramingAtAScreenShape : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(FramingAtAScreenShape, KeepsThePlayerClearOfTheButtonsAndTheStoreOnTheScreen) {
    const ScreenShape& shape = GetParam();
    // Wherever the player can be raised above the buttons, the store fills the screen. With the
    // near wall in view the player stands low, beside them, and the store's near corner lies
    // under them: up to a quarter of the top row (the tablet, narrowest) shows beyond a side
    // wall there.
    const glm::vec2 spots[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0.5f}, {1, 0.5f}};
    constexpr float kMostBeyondBesideButtons = 0.25f;
    constexpr float kMostBeyondAboveThem = 0.05f;
    for (int level : {1, 3, 8, 13, 24}) {
        SCOPED_TRACE("level " + std::to_string(level));
        level_test::LevelScene s(level);
        ASSERT_TRUE(s.loaded);
        hw::Ui::set_screen_size(shape.size);
        ASSERT_TRUE(s.UntilIntro());
        ASSERT_TRUE(s.PressOnUntilRunning(40.0));
        s.gui().SetOnScreenKeyBindings(true);
        const glm::vec2 screen(shape.size);
        const float aspect = screen.x / screen.y;
        const SeenGround ground(s.map());
        auto view_projection = [&] {
            const hw::Camera cam =
                s.gc().main_camera_child->get_component<hw::CameraComponent>()->world_camera();
            return cam.projection_matrix(aspect) * cam.view_matrix();
        };
        auto expect_no_void = [&](const char* where) {
            const glm::mat4 vp = view_projection();
            EXPECT_EQ(VoidShare(vp, 1.0f, ground), 0.0f) << "top row, " << where;
            EXPECT_EQ(VoidShare(vp, -1.0f, ground), 0.0f) << "bottom row, " << where;
        };
        hw::GameObject& player = s.gc().player_humanoid->game_object();
        expect_no_void("the store just opened");
        const glm::vec3 start = player.position();
        for (int i = 0; i < 120; i++) {
            player.set_position(start);
            s.harness->frames(1);
        }
        expect_no_void("the start row");
        std::vector<hw::Rect> buttons;
        for (VirtualButton* b : {s.gc().button_collect, s.gc().button_punch, s.gc().button_ram,
                                 s.gc().button_throw_tp})
            buttons.push_back(b->game_object().get_component<hw::RectTransform>()->screen_rect());
        for (hw::Text* key : {s.gui().text_movement_forward, s.gui().text_movement_left,
                              s.gui().text_movement_back, s.gui().text_movement_right})
            buttons.push_back(key->game_object().get_component<hw::RectTransform>()->screen_rect());
        for (const glm::vec2 spot : spots) {
            // The free cell nearest to that spot of the store (0 to 1 on each axis).
            glm::vec3 at(0.0f);
            float nearest = 1e9f;
            const glm::vec2 target = spot * static_cast<float>(mapControl::map_w - 1);
            for (const glm::vec3& p : s.map().empty_spaces())
                if (const float d = glm::distance(glm::vec2(p.x, p.z), target); d < nearest)
                    nearest = d, at = p;
            SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.z));
            for (int i = 0; i < 150; i++) {
                player.set_position(at);
                s.harness->frames(1);
            }
            const glm::mat4 vp = view_projection();
            // The feet and the head, each with half a character around it.
            const float reach = 0.06f * screen.y;
            for (const float height : {0.0f, 1.4f}) {
                const glm::vec4 clip = vp * glm::vec4(at.x, height, at.z, 1.0f);
                const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                const glm::vec2 px((ndc.x + 1.0f) * 0.5f * screen.x,
                                   (1.0f - ndc.y) * 0.5f * screen.y);
                for (const hw::Rect& b : buttons)
                    EXPECT_FALSE(px.x + reach > b.x && px.x - reach < b.x + b.w &&
                                 px.y + reach > b.y && px.y - reach < b.y + b.h)
                        << "at " << px.x << ", " << px.y;
            }
            // The top row of the screen, where the view is widest, against the store's
            // outer faces at the height of their tops.
            const glm::mat4 to_world = glm::inverse(vp);
            const float edge = static_cast<float>(mapControl::map_w) - 0.5f;
            int beyond = 0;
            constexpr int kColumns = 64;
            for (int c = 0; c < kColumns; c++) {
                const float x = -1.0f + 2.0f * (c + 0.5f) / kColumns;
                const glm::vec4 a = to_world * glm::vec4(x, 1.0f, -1.0f, 1.0f);
                const glm::vec4 b = to_world * glm::vec4(x, 1.0f, 1.0f, 1.0f);
                const glm::vec3 from = glm::vec3(a) / a.w, dir = glm::vec3(b) / b.w - from;
                const glm::vec3 hit = from + dir * ((2.2f - from.y) / dir.y);
                beyond += hit.x < -0.5f || hit.x > edge;
            }
            // The view reaches about four units below the player.
            const bool near_wall_in_view = at.z <= 4.0f;
            EXPECT_LE(static_cast<float>(beyond) / kColumns,
                      near_wall_in_view ? kMostBeyondBesideButtons : kMostBeyondAboveThem);
            expect_no_void("a spot along the outer walls");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CameraFraming, FramingAtAScreenShape, ::testing::ValuesIn(kScreenShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
