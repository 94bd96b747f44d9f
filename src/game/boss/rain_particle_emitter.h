#pragma once
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/curve.h"

// A rain of falling objects over the store (the turd rain of a boss intro), simulated by hand
// and drawn from a pool: gravity, a bounce on the floor, a landing sound that fades with the
// distance from the camera, and a size that shrinks over each object's life.
class RainParticleEmitter : public hw::ComponentOf<RainParticleEmitter> {
public:
    class ParticleInstance : public hw::ComponentOf<ParticleInstance> {
    public:
        RainParticleEmitter* owner = nullptr;
        glm::vec3 velocity{0.0f};
        float lifetime = 0;
        hw::Curve sizeCurve;
        float baseSize = 1;
        float bounce = 0;
        float dampen = 0;
        bool clip = false;
        bool playSound = false;
        bool soundPlayed = false;
        float minDist = 1, maxDist = 50;
        float age = 0;

        // Advances by dt; false once the particle has gone back to the pool.
        bool Simulate(float dt, bool allowAudio);
    };

    std::shared_ptr<const hw::GameObject> particlePrefab;
    float emissionRate = 13;
    float width = 28, height = 1, length = 28;
    float startSize = 1;
    float startSpeed = 5;
    hw::Curve sizeOverLifetime{{{0.0f, 1.0f}, {1.0f, 0.0f}}};
    float particleLifetime = 5;
    float bounce = 0.3f;
    float dampen = 0;
    std::shared_ptr<const hw::AudioClip> collisionClip;
    float minSoundDistance = 1, maxSoundDistance = 50;
    int poolCapacity = 256;
    std::deque<ParticleInstance*> pool;
    float emitAccumulator = 0;
    bool emitting = false;
    std::vector<ParticleInstance*> activeParticles;
    std::vector<ParticleInstance*> prewarmList;
    // The main camera, found on first use.
    hw::GameObject* camTf = nullptr;

    void BeginEmitting(float prewarmSeconds, float simStep);
    void StopEmitting();
    bool PlayCollisionSound() const { return _playCollisionSound; }
    void SetPlayCollisionSound(bool value);
    void ToggleCollisionSounds(bool on) { SetPlayCollisionSound(on); }
    // The landing sound's volume at a distance from the camera; nothing when it is too quiet.
    static std::optional<float> LandingVolume(float dist, float minDist, float maxDist);

    void update() override;

private:
    bool _playCollisionSound = true;
    ParticleInstance* TryEmitParticle(bool allowAudio);
    ParticleInstance* CreatePooled();
    void Prewarm(float seconds, float step);
    void Recycle(ParticleInstance* p);
};
