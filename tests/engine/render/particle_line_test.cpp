/*
 * Checks the parts of particle and line drawing that need no graphics device: curve and gradient
 * lookup, the particle simulation, and the triangles of a line strip. Simulation tests fill a
 * settings struct, build a system from it, step it by fixed times and read its particle list. The
 * emitter test drives the same simulation through the global engine, which it resets around each
 * run.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/curve.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/line_strip.h"
#include "engine/render/particle_system.h"

TEST(Curve, InterpolatesAndClamps) {
    // Between keys the value is linear: t = 0.25 lies halfway from 2 to 4 and gives 3. Outside the
    // keys the nearest end value holds.
    hw::Curve c{{{0.0f, 2.0f}, {0.5f, 4.0f}, {1.0f, 0.0f}}};
    struct Case {
        float t, value;
    };
    for (Case k :
         {Case{-1, 2}, Case{0, 2}, Case{0.25f, 3}, Case{0.5f, 4}, Case{0.75f, 2}, Case{2, 0}})
        EXPECT_FLOAT_EQ(c.evaluate(k.t), k.value) << k.t;
    EXPECT_FLOAT_EQ(hw::Curve{}.evaluate(0.3f), 1.0f);
    hw::Gradient g{{{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}}};
    EXPECT_EQ(g.evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
}

TEST(ParticleSystem, BurstMovesUnderGravityAndExpires) {
    hw::ParticleSettings s;
    s.start_velocity = {1, 0, 0};
    s.gravity = {0, -10, 0};
    s.lifetime_min = s.lifetime_max = 0.5f;
    s.max_particles = 5;
    s.size_over_life.keys = {{0, 1}, {1, 0}};
    s.start_size = 2;
    hw::ParticleSystem ps(s);
    ps.set_position({0, 10, 0});
    ps.burst(8);
    ASSERT_EQ(ps.particles().size(), 5u);  // capped
    // Velocity is updated before position: it becomes -10 * 0.1 = -1, then y moves to 10 - 1 * 0.1
    // = 9.9. The other order would leave y at 10.
    ps.step(0.1f);
    const auto& p = ps.particles()[0];
    EXPECT_FLOAT_EQ(p.velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(p.position.x, 0.1f);
    EXPECT_FLOAT_EQ(p.position.y, 9.9f);
    // Age 0.1 of 0.5 is 0.2 of the life, where the curve gives 0.8; times the start size 2 that is
    // 1.6.
    EXPECT_NEAR(ps.size_of(p), 1.6f, 1e-5f);
    for (int i = 0; i < 4; i++) ps.step(0.1f);
    EXPECT_TRUE(ps.particles().empty());
}

TEST(ParticleSystem, EmissionRateAndDeterminism) {
    hw::ParticleSettings s;
    s.rate = 50;
    s.lifetime_min = 10;
    s.lifetime_max = 20;
    s.velocity_randomness = 1;
    s.seed = 3;
    hw::ParticleSystem a(s), b(s);
    a.set_emitting(true);
    b.set_emitting(true);
    // 50 steps of 0.02 s make one second at 50 particles a second. The shortest life is 10 s, so
    // none has expired yet.
    for (int i = 0; i < 50; i++) {
        a.step(0.02f);
        b.step(0.02f);
    }
    EXPECT_NEAR(static_cast<double>(a.particles().size()), 50.0, 1.0);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (size_t i = 0; i < a.particles().size(); i++)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    a.set_emitting(false);
    const size_t n = a.particles().size();
    a.step(0.5f);
    EXPECT_EQ(a.particles().size(), n);
    a.step(1000.0f);  // one huge step after a stall: bounded work, everything expired
    EXPECT_TRUE(a.particles().empty());
}

// An emitter in a scene moves its particles every frame of a run that draws, and leaves them
// as they are in a run that draws nothing.
TEST(ParticleEmitter, StepsOnlyWhileFramesAreDrawn) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        hw::Engine::reset();
        hw::engine().set_frames_drawn(drawn);
        hw::ParticleSettings s;
        s.start_velocity = {0, 1, 0};
        s.gravity = {0, 0, 0};
        auto* emitter = hw::engine().scene().create("puffs")->add_component<hw::ParticleEmitter>(s);
        // Set before the first frame, which is when the burst is released.
        emitter->play_on_start_burst = 3;
        hw::engine().step_frame(0.1);
        ASSERT_EQ(emitter->system.particles().size(), 3u);
        const float start = emitter->system.particles()[0].position.y;
        hw::engine().step_frame(0.1);
        EXPECT_EQ(emitter->system.particles()[0].position.y > start, drawn);
    }
    // The last pass turned drawing off; the reset keeps that from reaching later tests.
    hw::Engine::reset();
}

TEST(LineStrip, FacesTheEyeWithWidthAndTiledU) {
    const glm::vec3 pts[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 3}};
    std::vector<hw::BillboardVertex> v;
    hw::build_line_strip(pts, 0.5f, {1, 1000, 1}, {1, 1, 1, 1}, v);
    ASSERT_EQ(v.size(), 12u);  // the repeated point is dropped: two segments
    for (size_t i = 0; i < v.size(); i += 6) {
        const glm::vec3 n =
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        EXPECT_GT(std::abs(glm::normalize(n).y), 0.99f);  // seen from high above: flat on the floor
    }
    EXPECT_NEAR(glm::length(v[0].position - v[1].position), 0.5f, 1e-5f);
    // u counts widths along the whole line, not per segment: 5 units at width 0.5 end at 10.
    EXPECT_FLOAT_EQ(v.back().uv.x, (2.0f + 3.0f) / 0.5f);
    std::vector<hw::BillboardVertex> none;
    const glm::vec3 one[] = {{0, 0, 0}};
    hw::build_line_strip(one, 0.5f, {0, 10, 0}, {1, 1, 1, 1}, none);
    // A single point or a zero width adds no vertices.
    hw::build_line_strip(pts, 0.0f, {0, 10, 0}, {1, 1, 1, 1}, none);
    EXPECT_TRUE(none.empty());
}
