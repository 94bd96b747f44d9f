#include "engine/render/effect_renderers.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace hw {

const std::vector<glm::vec3>& LineRenderer::world_points() {
    if (use_world_space) return points;
    world_.clear();
    for (const glm::vec3& p : points) world_.push_back(game_object().transform_point(p));
    return world_;
}

void ParticleEmitter::start() {
    system.set_position(game_object().position());
    if (play_on_start_burst > 0) system.burst(play_on_start_burst);
}

void ParticleEmitter::update() {
    // Particles are only ever seen: a run that draws nothing leaves them be.
    if (!Engine::get().frames_drawn()) return;
    system.set_position(game_object().position());
    system.step(static_cast<float>(Time::delta_time()));
}

}  // namespace hw
