#include "game/actors/cashier_line.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/effect_renderers.h"
#include "game/actors/humanoid.h"
#include "game/mapgen/store_map.h"
#include "support/level_scene.h"

using level_test::LevelScene;

namespace {

// A wall down x = 5 with one doorway at z = 7; start-area cells on the left.
StoreMap WallWithDoorway() {
    StoreMap store;
    for (int z = 0; z < StoreMap::map_w; z++)
        store.scenery.at(5, z).obj_index = z == 7 ? map_object::doorway : map_object::wall;
    store.scenery.at(3, 2).obj_index = map_object::start_area;
    return store;
}

}  // namespace

TEST(CashierLinePath, ThroughDoorwaysAndStartCellsNeverShelvesOrPosters) {
    hw::GameObject holder("line");
    CashierLine& line = *holder.add_component<CashierLine>();
    StoreMap store = WallWithDoorway();
    // Halves round to the even neighbour: 2.5 -> 2, 8.5 -> 8.
    const auto path = line.FindPath({2.5f, 0.3f, 2.0f}, {8.5f, 0.0f, 2.0f}, &store);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->front(), glm::vec3(2.0f, 0.3f, 2.0f));
    EXPECT_EQ(path->back(), glm::vec3(8.0f, 0.0f, 2.0f));
    bool through_door = false;
    for (size_t i = 0; i < path->size(); i++) {
        const glm::vec3& p = (*path)[i];
        const int index = store.scenery.at(static_cast<int>(p.x), static_cast<int>(p.z)).obj_index;
        EXPECT_TRUE(line.walkableIndices.count(index)) << index;
        through_door |= p.x == 5.0f && p.z == 7.0f;
        if (i > 0) {  // cell to cell, at the goal's height after the start
            const glm::vec3& q = (*path)[i - 1];
            EXPECT_FLOAT_EQ(std::abs(p.x - q.x) + std::abs(p.z - q.z), 1.0f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
    EXPECT_TRUE(through_door);
    // Shortest: 6 across and 5 up and back down, plus the start.
    EXPECT_EQ(path->size(), 6u + 10u + 1u);

    // A standing poster or a shelf in the doorway closes the way.
    for (int32_t blocker : {map_object::floor_poster, map_object::shelf_two_tone,
                            map_object::wall_poster, map_object::jumbo_poster}) {
        store.scenery.at(5, 7).obj_index = blocker;
        EXPECT_FALSE(line.FindPath({2, 0, 2}, {8, 0, 2}, &store)) << blocker;
    }
    // Start on a shelf, or a goal outside the grid: no line.
    store.scenery.at(5, 7).obj_index = map_object::doorway;
    store.scenery.at(2, 2).obj_index = map_object::shelf_one_tone;
    EXPECT_FALSE(line.FindPath({2, 0, 2}, {8, 0, 2}, &store));
    EXPECT_FALSE(line.FindPath({1, 0, 1}, {-1, 0, 2}, &store));
    // Start on the goal: the start alone.
    EXPECT_EQ(line.FindPath({1, 0, 1}, {1, 0, 1}, &store)->size(), 1u);
}

TEST(CashierLinePath, NearestCashierCellInAStraightLine) {
    hw::GameObject holder("line");
    CashierLine& line = *holder.add_component<CashierLine>();
    StoreMap store;
    EXPECT_EQ(line.FindNearestCashierPosition({4, 0, 4}, &store), glm::vec3(0.0f));
    store.cashier_positions = {{20, 0, 3}, {6, 0, 9}, {6, 0, 9}};
    // Nearer in a straight line even when the aisles make it the longer walk.
    EXPECT_EQ(line.FindNearestCashierPosition({4, 0, 4}, &store), glm::vec3(6, 0, 9));
}

// In a real level: a full cart draws the line from the player to one short of the nearest
// cashier and rings that cashier's centre; emptying the cart takes both away. With the
// preference off, or in a run that draws nothing, nothing is ever shown.
TEST(CashierLineScene, FullCartShowsTheWayUntilTheSignGoes) {
    struct Case {
        int preference;
        bool drawn;
    };
    for (const Case c : {Case{1, true}, Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message() << c.preference << (c.drawn ? " drawn" : " not drawn"));
        const int wanted = c.preference == 1 && c.drawn;
        LevelScene s(1);
        hw::PlayerPrefs::Instance().SetInt("draw_line_to_cashier", c.preference);
        hw::engine().set_frames_drawn(c.drawn);
        ASSERT_TRUE(s.UntilIntro());
        CashierLine& line = *CashierLine::Instance;
        auto* renderer = line.game_object().get_component<hw::LineRenderer>();
        s.gui().ShowCartFull();
        s.harness->frames(2);
        EXPECT_EQ(line.rendering_line, wanted == 1);
        EXPECT_EQ(line.cashier_circle->active_self(), wanted == 1);
        if (wanted == 1) {
            ASSERT_GE(renderer->points.size(), 1u);
            const glm::vec3 player = s.gc().player_humanoid->game_object().position();
            EXPECT_FLOAT_EQ(renderer->points.front().x, std::nearbyint(player.x));
            EXPECT_FLOAT_EQ(renderer->points.front().y, player.y + CashierLine::kFloorLift);
            const glm::vec3 cashier = line.FindNearestCashierPosition(player);
            EXPECT_FLOAT_EQ(glm::distance(renderer->points.back(),
                                          {cashier.x, renderer->points.back().y, cashier.z}),
                            1.0f);
            const glm::vec3 ring = line.cashier_circle->position();
            EXPECT_EQ(ring, line.FindNearestCashierObject(cashier));
            // The dashes scroll toward the player.
            const float before = line.line_offset;
            s.harness->physics_steps(1);
            EXPECT_NE(line.line_offset, before);
        } else {
            EXPECT_TRUE(renderer->points.empty());
        }
        s.gc().hide_cart_full_txt();
        EXPECT_FALSE(line.rendering_line);
        EXPECT_TRUE(renderer->points.empty());
        EXPECT_FALSE(line.cashier_circle->active_self());
    }
}
