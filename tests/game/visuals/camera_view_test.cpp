// The level camera's view of the store: framing near the outer walls and the wall cut-away.
#include <gtest/gtest.h>

#include "game/visuals/camera_framing.h"
#include "game/visuals/scenery_cutaway.h"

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
        {"past the far and right walls", {{22, 25}, {32, 30.5f}}, {-2.5f, -1}},
        {"never more than part of the half view", {{-10, 5}, {2, 12}}, {0.55f * 6, 0}},
        {"a store narrower than the view is centred", {{-20, 5}, {40, 12}}, {4.5f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 s = CameraFraming::ShiftInside(c.seen, store);
        EXPECT_NEAR(s.x, c.shift.x, 1e-4) << c.what;
        EXPECT_NEAR(s.y, c.shift.y, 1e-4) << c.what;
    }
}

TEST(SceneryCutaway, CutsOnlyWallsBetweenTheCameraAndWhatItFollows) {
    const glm::vec3 player(10, 0, 10);
    const glm::vec2 view(0, 1);  // the camera looks toward +z
    struct Case {
        const char* what;
        glm::vec3 wall;
        glm::vec2 view;
        bool hides;
    };
    const Case cases[] = {
        {"just in front", {10, 0, 9}, view, true},
        {"in front, a little to the side", {11, 0, 8}, view, true},
        {"the cell itself", {10, 0, 10}, view, true},
        {"behind", {10, 0, 12}, view, false},
        {"far in front", {10, 0, 5}, view, false},
        {"beside", {13, 0, 10}, view, false},
        {"in front when the camera looks the other way", {10, 0, 11}, {0, -1}, true},
        {"no view direction", {10, 0, 9}, {0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneryCutaway::Hides(c.wall, player, c.view), c.hides) << c.what;
}

}  // namespace
