#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <span>
#include <vector>

#include "engine/render/curve.h"

namespace hw {

struct ParticleSettings {
    int max_particles = 256;
    float rate = 10.0f;  // particles per second while emitting
    float lifetime_min = 1.0f;
    float lifetime_max = 1.0f;
    float start_size = 0.2f;
    glm::vec3 start_velocity{0.0f, 2.0f, 0.0f};
    float velocity_randomness = 0.0f;  // radius of a random vector added to the start velocity
    float spawn_radius = 0.0f;         // particles start in a ball of this radius
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    Curve size_over_life;  // multiplies start_size
    Gradient color_over_life;
    uint32_t seed = 1;
};

// CPU particles in world space, drawn as camera-facing squares. Deterministic for a seed.
class ParticleSystem {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    explicit ParticleSystem(ParticleSettings settings = {});

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void set_position(glm::vec3 position) { position_ = position; }
    glm::vec3 position() const { return position_; }
    void set_emitting(bool on) { emitting_ = on; }
    bool emitting() const { return emitting_; }

    // Spawns now, up to max_particles alive.
    void burst(int count);
    // Ages and moves live particles, drops the expired ones, then emits for this step.
    void step(float dt);
    void clear();

    std::span<const Particle> particles() const { return particles_; }
    float size_of(const Particle& p) const;
    glm::vec4 color_of(const Particle& p) const;

private:
    void spawn();
    float random01();
    glm::vec3 random_in_ball();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    glm::vec3 position_{0.0f};
    bool emitting_ = false;
    float accumulator_ = 0.0f;
};

}  // namespace hw
