/*
 * Exercises the effects around the bosses: bursts of clouds, orbiting debris, falling rain objects
 * and the curves that set sound by distance. The emitter tests build a bare object, attach the
 * component, fill in its prefab and settings, and only then start it, as the prefab is what gets
 * copied. Results are read from the objects found in the scene or from the component's own lists.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene.h"
#include "game/boss/fart_emitter.h"
#include "game/boss/rain_particle_emitter.h"
#include "game/boss/tornado_debris_controller.h"
#include "game/boss/tornado_roar_sfx.h"
#include "support/actor_test_scene.h"

namespace {

class BossEffects : public ActorScene {
protected:
    // A set keeps one entry per cell, so two clouds on one cell look like one here; CloudCount
    // counts the objects themselves and shows the difference.
    std::set<std::pair<int, int>> CloudCells() {
        std::set<std::pair<int, int>> cells;
        for (const auto& root : scene().roots())
            if (root->name() == "cloud" && !root->destroyed()) {
                const glm::ivec2 c = FartEmitter::WorldToGrid(root->position());
                cells.insert({c.x, c.y});
            }
        return cells;
    }
    size_t CloudCount() {
        size_t n = 0;
        for (const auto& root : scene().roots())
            if (root->name() == "cloud" && !root->destroyed()) n++;
        return n;
    }

    FartEmitter* King(glm::vec3 at) {
        hw::GameObject* king = scene().create("Fart King");
        king->set_position(at);
        auto* farts = king->add_component<FartEmitter>();
        farts->prefab = std::make_shared<hw::GameObject>("cloud");
        farts->lifetime = 1;
        return farts;
    }
};

TEST_F(BossEffects, FartBurstFillsTheFanBehindTheBoss) {
    // Facing +z, the fan covers the half disc of radius 3 toward -z, sides included.
    FartEmitter* farts = King({10, 0, 10});
    farts->EmitObjects();
    std::set<std::pair<int, int>> expected;
    // i runs sideways and j backwards from the boss. The rows j = 0, 1, 2 and 3 hold 7, 5, 5 and 1
    // cells within the radius, 18 in all.
    for (int i = -3; i <= 3; i++)
        for (int j = 0; j <= 3; j++)
            if (i * i + j * j <= 9) expected.insert({10 + i, 10 - j});
    EXPECT_EQ(expected.size(), 18u);
    EXPECT_EQ(CloudCells(), expected);
    EXPECT_TRUE(CloudCells().count({7, 10})) << "exactly 3 away counts";
    EXPECT_EQ(CloudCount(), 18u);
}

TEST_F(BossEffects, FartBurstSkipsWallsAndCellsThatHadACloud) {
    // Both cells lie in the fan, so the burst loses two of its 18 clouds: a shelf blocks a cell as
    // a wall does.
    map->store.scenery.at(10, 9) = position_contents(map_object::wall, 0);
    map->store.scenery.at(11, 8) = position_contents(map_object::shelf_one_tone, 0);
    FartEmitter* farts = King({10, 0, 10});
    farts->EmitObjects();
    EXPECT_EQ(CloudCount(), 16u);
    EXPECT_FALSE(CloudCells().count({10, 9}));
    farts->EmitObjects();
    EXPECT_EQ(CloudCount(), 16u) << "no second cloud on a cell";
    harness->seconds(1.5);
    EXPECT_EQ(CloudCount(), 0u) << "clouds go after their lifetime";
    farts->EmitObjects();
    EXPECT_EQ(CloudCount(), 0u) << "not even after the first ones have gone";
    // Turned a quarter, the fan points to -x.
    FartEmitter* other = King({20, 0, 20});
    // Facing +x, the fan lies at x = 20 and below. The first king's clouds have gone by now, so
    // only this burst is looked at.
    other->game_object().look_at({21, 0, 20});
    other->EmitObjects();
    for (const auto& [x, z] : CloudCells()) EXPECT_LE(x, 20);
}

TEST_F(BossEffects, AutomaticBurstsEveryInterval) {
    FartEmitter* farts = King({10, 0, 10});
    farts->lifetime = 100;
    farts->emitInterval = 1;
    farts->StartEmittingAutomatically();
    farts->StartEmittingAutomatically();
    harness->frames(1);
    EXPECT_EQ(CloudCount(), 18u);
    // A cell takes a cloud only once, so the king has to move for the next burst to show. Its fan
    // then spans x = 17 to 23, clear of the first one's 7 to 13, and 18 + 18 = 36.
    farts->game_object().set_position({20, 0, 10});
    harness->seconds(1.1);
    EXPECT_EQ(CloudCount(), 36u);
    farts->StopEmittingAutomatically();
    // Moved to fresh cells again, or a burst after the stop would go unseen.
    farts->game_object().set_position({20, 0, 20});
    harness->seconds(2);
    EXPECT_EQ(CloudCount(), 36u);
}

TEST_F(BossEffects, DebrisOrbitsTheTornado) {
    hw::GameObject* tornado = scene().create("Turd-nado");
    tornado->set_position({15, 0, 15});
    auto* debris = tornado->add_component<TornadoDebrisController>();
    auto piece = std::make_shared<hw::GameObject>("junk");
    piece->add_child("Model");
    debris->debrisPrefab = piece;
    debris->Init({1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1});
    ASSERT_EQ(debris->_debris.size(), 20u);
    EXPECT_EQ(tornado->child_count(), 20u);
    std::vector<float> radii;
    for (const auto& d : debris->_debris) {
        const glm::vec3 p = d.tf->position() - tornado->position();
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 5.0f, 1e-3f);
        EXPECT_TRUE(p.y >= 0 && p.y <= 5);
        EXPECT_NEAR(glm::length(d.spinAxis), 1.0f, 1e-4f);
        EXPECT_TRUE(std::abs(d.orbitSpeed) >= 30 && std::abs(d.orbitSpeed) <= 120);
    }
    // The pieces follow the tornado and keep their orbit radius as they swing round.
    tornado->set_position({10, 0, 10});
    harness->frames(30);
    for (const auto& d : debris->_debris) {
        const glm::vec3 p = d.tf->position() - tornado->position();
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 5.0f, 1e-2f);
    }

    hw::log::Capture logs;
    auto* bare = scene().create("bare")->add_component<TornadoDebrisController>();
    // With no prefab there is nothing to copy: Init logs an error and switches the component off.
    bare->Init({}, {}, {});
    EXPECT_TRUE(logs.contains(hw::log::Level::Error,
                              "TornadoDebrisController: No debris prefab assigned!"));
    EXPECT_FALSE(bare->enabled());
}

TEST_F(BossEffects, RoarLouderAndHigherNearThePlayer) {
    struct Case {
        float d, volume, pitch;
    };
    // Volume and pitch change between 2.5 and 9 and are held outside that span. At 5.75, halfway,
    // volume is 0.66 / 2 = 0.33 and pitch (2.0 + 0.6) / 2 = 1.3.
    for (const Case c : {Case{0, 0.66f, 2.0f}, Case{2.5f, 0.66f, 2.0f}, Case{5.75f, 0.33f, 1.3f},
                         Case{9, 0, 0.6f}, Case{40, 0, 0.6f}}) {
        EXPECT_NEAR(TornadoRoarSfx::VolumeAt(c.d), c.volume, 1e-5f) << c.d;
        EXPECT_NEAR(TornadoRoarSfx::PitchAt(c.d), c.pitch, 1e-5f) << c.d;
    }
}

TEST_F(BossEffects, LandingSoundFadesWithDistance) {
    struct Case {
        float dist;
        std::optional<float> volume;
    };
    // The volume falls between the near limit of 1 and the far limit of 50: 25.5 is the midpoint
    // and gives 0.5. At 45.5 a straight fall would leave (50 - 45.5) / 49, about 0.09, yet no
    // volume comes back at all.
    for (const Case& c : {Case{60, std::nullopt}, Case{50, std::nullopt}, Case{45.5f, std::nullopt},
                          Case{1, 1.0f}, Case{0.2f, 1.0f}, Case{25.5f, 0.5f}}) {
        const auto v = RainParticleEmitter::LandingVolume(c.dist, 1, 50);
        ASSERT_EQ(v.has_value(), c.volume.has_value()) << c.dist;
        if (v) {
            EXPECT_NEAR(*v, *c.volume, 1e-5f) << c.dist;
        }
    }
    // Equal limits leave no span to divide by, and no volume comes back.
    EXPECT_FALSE(RainParticleEmitter::LandingVolume(3, 5, 5));
}

TEST_F(BossEffects, RainPrewarmsFromItsPool) {
    hw::GameObject* o = scene().create("turd rain");
    o->set_position({15, 10, 15});
    auto* rain = o->add_component<RainParticleEmitter>();
    rain->particlePrefab = std::make_shared<hw::GameObject>("turd");
    rain->BeginEmitting(5, 0.02f);
    // 250 steps of 13 a second, summed in single precision: 64 emitted (the 65th is 1e-5
    // short), all still falling or lying within their 5 s.
    EXPECT_EQ(rain->activeParticles.size(), 64u);
    EXPECT_EQ(rain->pool.size(), 256u - 64u);
    EXPECT_NEAR(rain->emitAccumulator, 1.0f, 1e-3f);
    for (auto* p : rain->activeParticles) {
        EXPECT_GE(p->game_object().position().y, 0.0f);
        EXPECT_FALSE(p->soundPlayed) << "no landing sounds while prewarming";
    }
    rain->BeginEmitting(5, 0.02f);
    EXPECT_EQ(rain->activeParticles.size() + rain->pool.size(), 256u)
        << "a second start does nothing";
    rain->SetPlayCollisionSound(false);
    for (auto* p : rain->activeParticles) EXPECT_FALSE(p->playSound);
    // Nothing new is emitted from here on, and 5.5 s outlasts the 5 s life, so all 256 objects
    // must be back in the pool.
    rain->StopEmitting();
    harness->seconds(5.5);
    EXPECT_TRUE(rain->activeParticles.empty());
    EXPECT_EQ(rain->pool.size(), 256u);
}

TEST_F(BossEffects, RainOverShelvesMakesNothing) {
    for (int x = 0; x < 30; x++)
        for (int z = 0; z < 30; z++)
            map->store.scenery.at(x, z) = position_contents(map_object::shelf_one_tone, 0);
    hw::GameObject* o = scene().create("turd rain");
    o->set_position({15, 10, 15});
    auto* rain = o->add_component<RainParticleEmitter>();
    rain->particlePrefab = std::make_shared<hw::GameObject>("turd");
    // With a shelf on every cell no drop finds a place, and the pool stays full even after 5 s of
    // prewarming.
    rain->BeginEmitting(5, 0.02f);
    EXPECT_TRUE(rain->activeParticles.empty());
    EXPECT_EQ(rain->pool.size(), 256u);
}

TEST_F(BossEffects, FallingObjectsSizeShrinksAndTheyBounce) {
    hw::GameObject* o = scene().create("turd rain");
    o->set_position({15, 0.5f, 15});
    auto* rain = o->add_component<RainParticleEmitter>();
    rain->particlePrefab = std::make_shared<hw::GameObject>("turd");
    rain->height = 0;
    // A prewarm of 0 s starts with no objects; the six frames let the first one appear.
    rain->BeginEmitting(0, 0.02f);
    harness->frames(6);
    ASSERT_FALSE(rain->activeParticles.empty());
    auto* p = rain->activeParticles.front();
    harness->frames(30);
    EXPECT_EQ(p->game_object().position().y >= 0, true);
    EXPECT_LT(p->game_object().local_scale().x, 1.0f);
    EXPECT_GT(p->game_object().local_scale().x, 0.8f);
}

}  // namespace
