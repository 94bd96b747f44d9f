// The car park round the store: what the camera sees beyond the outer walls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/level_scene.h"
#include "support/seen_ground.h"

namespace {

std::vector<glm::vec3> Vertices(const mapControl& map) {
    std::vector<glm::vec3> all;
    for (const auto& part : map.surroundings()->children())
        if (const auto* r = part->get_component<hw::MeshRenderer>(); r && r->mesh) {
            EXPECT_TRUE(r->mesh->data().valid());
            all.insert(all.end(), r->mesh->data().positions.begin(),
                       r->mesh->data().positions.end());
        }
    return all;
}

// The four wings meet edge to edge: the ground runs without a gap from the outer walls to 20
// units beyond them, and none of it reaches inside the store, where it would be drawn under the
// floor for nothing.
TEST(StoreSurroundings, ACarParkRingsTheStoreEdgeToEdge) {
    for (int level : {1, 24}) {
        SCOPED_TRACE(level);
        level_test::LevelScene s(level);
        ASSERT_TRUE(s.loaded);
        ASSERT_TRUE(s.UntilIntro());
        ASSERT_NE(s.map().surroundings(), nullptr);
        const SeenGround ground(s.map());
        int gaps = 0;
        for (float x = -20.4f; x < 49.5f; x += 0.25f)
            for (float z = -20.4f; z < 49.5f; z += 0.25f) gaps += !ground.Covers({x, z});
        EXPECT_EQ(gaps, 0);
        const float inner = static_cast<float>(mapControl::map_w) - 0.5f - 0.01f;
        for (const glm::vec3& p : Vertices(s.map()))
            ASSERT_FALSE(p.x > -0.49f && p.x < inner && p.z > -0.49f && p.z < inner)
                << p.x << ", " << p.z;
    }
}

// Each store parks its own cars, the same every time it is built.
TEST(StoreSurroundings, TheSameStoreParksTheSameCars) {
    std::vector<std::vector<glm::vec3>> built;
    for (int level : {3, 3, 4}) {
        level_test::LevelScene s(level);
        ASSERT_TRUE(s.loaded);
        ASSERT_TRUE(s.UntilIntro());
        ASSERT_NE(s.map().surroundings(), nullptr);
        built.push_back(Vertices(s.map()));
    }
    EXPECT_EQ(built[0], built[1]);
    EXPECT_NE(built[0], built[2]);
}

TEST(StoreSurroundings, ARunThatDrawsNothingBuildsNone) {
    level_test::LevelScene s(1);
    ASSERT_TRUE(s.loaded);
    hw::engine().set_frames_drawn(false);
    ASSERT_TRUE(s.UntilIntro());
    EXPECT_EQ(s.map().surroundings(), nullptr);
}

}  // namespace
