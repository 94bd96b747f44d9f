#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"

// The shop screen's one-shot effects.
class AudioControlShop : public hw::ComponentOf<AudioControlShop>,
                         public hw::HasInstance<AudioControlShop> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;

    Clip begin_game, mystery_box_appear, mystery_box_unlock, sfx_interface, sfx_interface2, reveal,
        sparkle, preview, wrestling_bell;

    // Fills every clip from "Assets/Sounds/" + its name.
    void LoadClips();
    void PlayClipOneShot(Clip clip, float volume, float pitch);
};
