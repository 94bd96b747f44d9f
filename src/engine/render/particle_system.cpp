/*
 * Simulates particles on the CPU: step() ages and moves the live ones, removes the expired and
 * then emits new ones, while burst() spawns at once. Both go through spawn(), which enforces the
 * particle limit and draws its random values from the seeded generator.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace hw {

ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {}

// Keeps the top 24 of 32 bits, which a float holds exactly, so the result is at least 0 and stays
// below 1 (at most 16777215 / 16777216).
float ParticleSystem::random01() {
    // Own mapping rather than std distributions, whose results differ between libraries.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::random_in_ball() {
    // About half the cube's points lie in the ball, so sixteen misses in a row are very rare; the
    // centre is then used.
    for (int tries = 0; tries < 16; tries++) {
        glm::vec3 v(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
        if (glm::dot(v, v) <= 1.0f) return v;
    }
    return glm::vec3(0.0f);
}

void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= settings_.max_particles) return;
    Particle p;
    p.position = position_ + random_in_ball() * settings_.spawn_radius;
    p.velocity = settings_.start_velocity + random_in_ball() * settings_.velocity_randomness;
    p.age = 0.0f;
    const float lo = std::min(settings_.lifetime_min, settings_.lifetime_max);
    const float hi = std::max(settings_.lifetime_min, settings_.lifetime_max);
    p.lifetime = std::max(1e-3f, lo + (hi - lo) * random01());
    particles_.push_back(p);
}

void ParticleSystem::burst(int count) {
    for (int i = 0; i < count; i++) spawn();
}

void ParticleSystem::step(float dt) {
    // Written this way round so that NaN is refused as well.
    if (!(dt > 0.0f)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) {
        accumulator_ = 0.0f;
        return;
    }
    // Fractions carry over: at rate 10 a step of 0.25 adds 2.5, spawning two and keeping 0.5.
    accumulator_ += std::max(0.0f, settings_.rate) * dt;
    // Bounded so a huge step after a stall cannot loop for long.
    int budget = settings_.max_particles;
    while (accumulator_ >= 1.0f && budget-- > 0) {
        accumulator_ -= 1.0f;
        spawn();
    }
    if (budget <= 0) accumulator_ = 0.0f;
}

void ParticleSystem::clear() {
    particles_.clear();
    accumulator_ = 0.0f;
}

float ParticleSystem::size_of(const Particle& p) const {
    return settings_.start_size * settings_.size_over_life.evaluate(p.age / p.lifetime);
}

glm::vec4 ParticleSystem::color_of(const Particle& p) const {
    return settings_.color_over_life.evaluate(p.age / p.lifetime);
}

}  // namespace hw
