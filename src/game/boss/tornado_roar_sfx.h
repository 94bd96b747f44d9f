#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hw {
class AudioSourceComponent;
}

// The tornado's looping roar, louder and higher as the player comes near: full (0.66, pitch 2)
// within 2.5 units, silent (pitch 0.6) from 9 on. It plays whatever the sound setting says.
class TornadoRoarSfx : public hw::ComponentOf<TornadoRoarSfx> {
public:
    std::shared_ptr<const hw::AudioClip> boss_turdnado_roar;
    hw::AudioSourceComponent* boss_nearby_source = nullptr;

    // Volume and pitch at a distance d from the player.
    static float VolumeAt(float d);
    static float PitchAt(float d);

    void start() override;
    void fixed_update() override;
};
