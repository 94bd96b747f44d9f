/*
 * Rains pooled objects over an area and moves them by hand. BeginEmitting fills the pool, plays
 * some rain in advance and switches emission on; update then emits by rate and steps the live
 * particles. TryEmitParticle moves a particle from pool to activeParticles, and Simulate sends it
 * back through Recycle when its lifetime is up. StopEmitting only halts new particles: those in
 * the air go on until they expire.
 */
#include "game/boss/rain_particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"
#include "engine/render/camera_component.h"
#include "game/frontend/audio_control.h"
#include "game/mapgen/map_control.h"

namespace {

const glm::vec3 kGravity(0.0f, -9.81f, 0.0f);

// False without a map or outside its grid, so nothing is emitted there.
bool FreeCellUnder(glm::vec3 p) {
    mapControl* map = mapControl::Instance;
    if (!map) return false;
    const int x = static_cast<int>(std::nearbyint(p.x));
    const int z = static_cast<int>(std::nearbyint(p.z));
    return map->store.scenery.inside(x, z) && IsFreeIndex(map->store.scenery.at(x, z).obj_index);
}

}  // namespace

std::optional<float> RainParticleEmitter::LandingVolume(float dist, float minDist, float maxDist) {
    // Equal distances would divide by zero below.
    if (minDist == maxDist) return std::nullopt;
    // A straight line from 1 at minDist to 0 at maxDist. With 1 and 50, a distance of 25.5 gives
    // 0.5, and from about 45.1 on the value is 0.1 or less and no sound is due.
    const float vol = (dist - maxDist) / (minDist - maxDist);
    if (vol > 1) return 1.0f;
    if (vol > 0.1f) return vol;
    return std::nullopt;
}

bool RainParticleEmitter::ParticleInstance::Simulate(float dt, bool allowAudio) {
    age += dt;
    if (age >= lifetime) {
        // The particle is in the pool and inactive after this call, so it must not be moved or
        // scaled any more in this step.
        owner->Recycle(this);
        return false;
    }
    hw::GameObject& o = game_object();
    velocity += kGravity * dt;
    glm::vec3 p = o.position() + velocity * dt;
    if (p.y <= 0) {
        // Only a falling particle is turned round: landing at -10 with bounce 0.3 sends it up at
        // 3.
        if (velocity.y < 0) velocity.y = -bounce * velocity.y;
        velocity.x *= 1 - dampen;
        velocity.z *= 1 - dampen;
        if (allowAudio && !soundPlayed && playSound) {
            glm::vec3 cam(0.0f);
            if (owner->camTf) cam = owner->camTf->position();
            const float dist = glm::distance(cam, glm::vec3(p.x, 0.0f, p.z));
            if (auto vol = LandingVolume(dist, minDist, maxDist))
                if (AudioControl* audio = AudioControl::Instance)
                    audio->PlayAddressableAudioClip("Assets/sfx/boss/turdnado_turd_land.mp3", *vol,
                                                    hw::Random::Range(0.7f, 1.05f));
            // Set even when the landing was too far away to hear, so each life gets one try.
            // Silent prewarm steps don't reach this, which leaves the sound for the first landing
            // after them.
            soundPlayed = true;
        }
        p.y = 0;
    }
    o.set_position(p);
    o.set_local_scale(glm::vec3(baseSize * sizeCurve.evaluate(age / lifetime)));
    return true;
}

RainParticleEmitter::ParticleInstance* RainParticleEmitter::CreatePooled() {
    hw::GameObject* o = scene()->instantiate(*particlePrefab);
    // Kept inactive until TryEmitParticle has placed it and filled in its fields.
    o->set_active(false);
    auto* p = o->add_component<ParticleInstance>();
    p->owner = this;
    return p;
}

void RainParticleEmitter::BeginEmitting(float prewarmSeconds, float simStep) {
    if (emitting || !particlePrefab) return;
    if (!camTf)
        if (auto* cam = scene()->find_component<hw::CameraComponent>()) camTf = &cam->game_object();
    for (int i = 0; i < poolCapacity; i++) pool.push_back(CreatePooled());
    Prewarm(prewarmSeconds, simStep);
    emitting = true;
}

void RainParticleEmitter::StopEmitting() {
    emitting = false;
}

void RainParticleEmitter::SetPlayCollisionSound(bool value) {
    _playCollisionSound = value;
    std::erase_if(activeParticles, [](ParticleInstance* p) { return !p || p->destroyed(); });
    // Particles already in the air follow the new setting too; later ones read it when they are
    // emitted.
    for (ParticleInstance* p : activeParticles) p->playSound = value && p->clip;
}

RainParticleEmitter::ParticleInstance* RainParticleEmitter::TryEmitParticle(bool allowAudio) {
    // The box is centred across width and length but rises from 0 to height, in the emitter's own
    // space. If the point lies over a cell that isn't free, this emission is lost without a retry.
    const glm::vec3 local(hw::Random::Range(-width / 2, width / 2), hw::Random::Range(0.0f, height),
                          hw::Random::Range(-length / 2, length / 2));
    const glm::vec3 at = game_object().transform_point(local);
    if (!FreeCellUnder(at)) return nullptr;
    const float yaw = hw::Random::Range(0.0f, 360.0f);
    // An empty pool grows by one instead of dropping the particle. Taking from the front while
    // Recycle adds at the back reuses the longest idle one first.
    ParticleInstance* p = pool.empty() ? CreatePooled() : pool.front();
    if (!pool.empty()) pool.pop_front();
    hw::GameObject& o = p->game_object();
    o.set_position(at);
    o.set_rotation(hw::euler_degrees({0.0f, yaw, 0.0f}) * hw::euler_degrees({90.0f, 0.0f, 0.0f}));
    o.set_active(true);
    // A reused particle still holds the state of its last life, so speed, age and the sound flags
    // must be set afresh here.
    p->velocity = glm::vec3(0.0f, -startSpeed, 0.0f);
    p->lifetime = particleLifetime;
    p->baseSize = startSize;
    p->sizeCurve = sizeOverLifetime;
    p->bounce = bounce;
    p->dampen = dampen;
    p->minDist = minSoundDistance;
    p->maxDist = maxSoundDistance;
    p->clip = collisionClip != nullptr;
    p->playSound = allowAudio && _playCollisionSound && p->clip;
    p->soundPlayed = false;
    p->age = 0;
    o.set_local_scale(glm::vec3(startSize * sizeOverLifetime.evaluate(0)));
    activeParticles.push_back(p);
    return p;
}

void RainParticleEmitter::Prewarm(float seconds, float step) {
    if (seconds <= 0 || step <= 0) return;
    float acc = 0;
    // Whole steps are counted, so the float sum of the step never adds or drops one.
    const int steps = static_cast<int>(std::ceil(seconds / step - 1e-4f));
    for (int s = 0; s < steps; s++) {
        // At a rate of 13 and a step of 0.1, each step adds 1.3: the first three emit one particle
        // each and carry 0.3, 0.6 and 0.9, and the fourth reaches 2.2 and emits two.
        acc += emissionRate * step;
        while (acc >= 1) {
            if (ParticleInstance* p = TryEmitParticle(true)) prewarmList.push_back(p);
            acc -= 1;
        }
        // Walking backwards lets an expired entry be erased without skipping the next one.
        for (size_t i = prewarmList.size(); i-- > 0;) {
            ParticleInstance* p = prewarmList[i];
            if (!p->game_object().active_self() || !p->Simulate(step, false))
                prewarmList.erase(prewarmList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The leftover fraction carries over, so live emission continues the same rhythm.
    emitAccumulator = acc;
    prewarmList.clear();
}

void RainParticleEmitter::Recycle(ParticleInstance* p) {
    std::erase(activeParticles, p);
    p->game_object().set_active(false);
    pool.push_back(p);
}

void RainParticleEmitter::update() {
    const float dt = static_cast<float>(hw::Time::delta_time());
    if (emitting) {
        emitAccumulator += dt * emissionRate;
        while (emitAccumulator >= 1) {
            emitAccumulator -= 1;
            TryEmitParticle(true);
        }
    }
    // Simulate may call Recycle, which erases from activeParticles; looping over a copy keeps the
    // iteration valid.
    const std::vector<ParticleInstance*> live = activeParticles;
    for (ParticleInstance* p : live) p->Simulate(dt, true);
}
