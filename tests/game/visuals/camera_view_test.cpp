// The level camera's view of the store: framing near the outer walls and the wall cut-away.
#include <gtest/gtest.h>

#include "game/visuals/camera_framing.h"
#include "game/visuals/scenery_cutaway.h"
#include "support/level_scene.h"

namespace {

TEST(CameraFraming, SlidesTheViewInsideTheStore) {
    const CameraFraming::Area store{{-0.5f, 0.5f}, {29.5f, 29.5f}};
    struct Case {
        const char* what;
        CameraFraming::Area seen;
        glm::vec2 shift;
    };
    const Case cases[] = {
        {"inside: no slide", {{5, 5}, {15, 12}}, {0, 0}},
        {"past the near wall: slid away from it", {{5, -1}, {15, 6}}, {0, 1.5f}},
        {"past the far and right walls", {{20, 25}, {31, 30.5f}}, {-1.5f, -1}},
        {"never more than part of the half view", {{-10, 5}, {2, 12}}, {0.45f * 6, 0}},
        {"a larger part along the view", {{5, -10}, {15, 2}}, {0, 0.55f * 6}},
        {"a store narrower than the view is centred", {{-20, 5}, {40, 12}}, {4.5f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 s = CameraFraming::ShiftInside(c.seen, store);
        EXPECT_NEAR(s.x, c.shift.x, 1e-4) << c.what;
        EXPECT_NEAR(s.y, c.shift.y, 1e-4) << c.what;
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

// In a real store: a wall and a tall shelf sink while the player stands just behind them (on
// the far side from the camera) and stand up again once the player has walked away.
TEST(SceneryCutaway, TallSceneryInFrontOfThePlayerSinksAndRisesAgain) {
    level_test::LevelScene level(1);
    ASSERT_TRUE(level.loaded);
    ASSERT_TRUE(level.UntilIntro());
    level.PlayerByHand();
    level.gc().CamOverPlayers();
    for (const char* name : {"wall", "shelf_two_tone"}) {
        SCOPED_TRACE(name);
        hw::GameObject* tall = nullptr;
        // One well inside the store, so the camera looks at it from straight behind.
        for (hw::GameObject* o : level.map().instantiated_scenery) {
            const glm::vec3 p = o->position();
            if (o->name() == name && p.x > 5 && p.x < 24 && p.z > 5 && p.z < 24) {
                tall = o;
                break;
            }
        }
        ASSERT_TRUE(tall);
        hw::GameObject& player = level.gc().player_humanoid->game_object();
        auto stand_at = [&](glm::vec3 p) {
            for (int i = 0; i < 60; i++) {
                player.set_position(p);
                level.harness->frames(1);
            }
        };
        stand_at(tall->position() + glm::vec3(0, 0, 0.9f));
        EXPECT_NEAR(tall->local_scale().y, SceneryCutaway::kCutHeight, 1e-4);
        stand_at(tall->position() + glm::vec3(0, 0, -6));
        EXPECT_EQ(tall->local_scale().y, 1.0f);
    }
}

}  // namespace
