#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

// Removes its object once the sound source on the same object has stopped playing, checked at
// the end of every frame from the end of its first frame on.
class AutoDestroySfx : public hw::ComponentOf<AutoDestroySfx> {
public:
    hw::AudioSourceComponent* source = nullptr;

    void start() override;

    // The one-shot sound of every screen controller: nothing when "sfx_muted" is 1; otherwise a
    // new object "audio" in the scene, with a sound source playing the clip once at this volume
    // and pitch, which removes itself when the sound is over. Returns the object, if any.
    static hw::GameObject* PlayOneShot(hw::Scene& scene, std::shared_ptr<const hw::AudioClip> clip,
                                       float volume, float pitch);

private:
    hw::Routine RemoveWhenSilent();
};
