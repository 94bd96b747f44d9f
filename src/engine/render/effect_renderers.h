#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

namespace hw {

// A camera-facing polyline through points in world space (or the object's space).
class LineRenderer : public ComponentOf<LineRenderer> {
public:
    std::vector<glm::vec3> points;
    bool use_world_space = true;
    float width = 0.1f;
    glm::vec4 color{1.0f};
    Material material{"Custom/Line"};

    // The points the renderer draws this frame.
    const std::vector<glm::vec3>& world_points();

private:
    std::vector<glm::vec3> world_;
};

// A particle system that follows its object and steps with the frames.
class ParticleEmitter : public ComponentOf<ParticleEmitter> {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleSettings settings) : system(settings) {}
    ParticleEmitter(const ParticleEmitter& other)
        : ComponentOf(other),
          system(other.system.settings()),
          material(other.material),
          play_on_start_burst(other.play_on_start_burst) {}

    ParticleSystem system;
    Material material{"Custom/Particle"};
    // Particles to burst out when the object first becomes active.
    int play_on_start_burst = 0;

    void start() override;
    void update() override;
};

}  // namespace hw
