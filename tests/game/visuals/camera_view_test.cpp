// The level camera's view of the store: framing near the outer walls and the wall cut-away.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string_view>

#include "game/visuals/camera_framing.h"
#include "game/visuals/scenery_cutaway.h"
#include "support/level_scene.h"

namespace {

TEST(CameraFraming, SlidesTheViewInsideTheStore) {
    const CameraFraming::Area store{{-0.5f, 0.5f}, {29.5f, 29.5f}};
    const CameraFraming::Reach reach{5.0f, 2.5f};
    struct Case {
        const char* what;
        CameraFraming::Area seen;
        glm::vec2 shift;
    };
    const Case cases[] = {
        {"inside: no slide", {{5, 5}, {15, 12}}, {0, 0}},
        {"past the near wall: slid away from it", {{5, -1}, {15, 6}}, {0, 1.5f}},
        {"past the far and right walls", {{20, 25}, {31, 30.5f}}, {-1.5f, -1}},
        {"past a side wall, the player beside the buttons", {{-4, 5}, {8, 12}}, {2.5f, 0}},
        {"past a side wall near the far wall: the player raised above the buttons",
         {{-4, 25}, {8, 31}},
         {3.5f, -1.5f}},
        {"never further than the reach", {{-10, 25}, {2, 31}}, {5, -1.5f}},
        {"along, at most part of the half view", {{5, -10}, {15, 2}}, {0, 0.55f * 6}},
        {"past the near wall the player is lowered beside the buttons",
         {{-10, -3}, {2, 4}},
         {2.5f, 0.55f * 3.5f}},
        {"raised half way: half way between", {{-10, 22.4f}, {2, 30.4f}}, {3.75f, -0.9f}},
        {"a store narrower than the view is centred", {{-8, 5}, {34, 12}}, {1.5f, 0}},
        {"as far as the reach goes", {{-20, 5}, {40, 12}}, {2.5f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 s = CameraFraming::ShiftInside(c.seen, store, reach);
        EXPECT_NEAR(s.x, c.shift.x, 1e-4) << c.what;
        EXPECT_NEAR(s.y, c.shift.y, 1e-4) << c.what;
    }
}

// The buttons' columns take a fixed share of the screen's height, so a wider screen leaves the
// player more of its half width beside them.
TEST(CameraFraming, ReachesFurtherOnWiderScreens) {
    struct Case {
        const char* what;
        float aspect;
        float above, beside;  // shares of the half width
    };
    const Case cases[] = {
        {"16:9", 16.0f / 9.0f, 0.865f, 0.325f},
        {"phone 2160x1000", 2.16f, 0.889f, 0.444f},
        {"tablet 1440x1000", 1.44f, 0.833f, 0.167f},
        {"a screen narrower than the buttons", 1.0f, 0.76f, 0.0f},
    };
    for (const Case& c : cases) {
        const CameraFraming::Reach r = CameraFraming::ReachOn(c.aspect, 10.0f);
        EXPECT_NEAR(r.above_buttons, c.above * 10.0f, 0.01f) << c.what;
        EXPECT_NEAR(r.beside_buttons, c.beside * 10.0f, 0.01f) << c.what;
    }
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

}  // namespace
