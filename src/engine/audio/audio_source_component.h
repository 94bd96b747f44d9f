#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace hw {

// A sound source on a scene object: a clip with volume, pitch, loop and mute, played on a voice
// of the audio service's device. Its settings are copied with templates, its voice is not; the
// voice is made on first play and stops when the component is destroyed.
class AudioSourceComponent : public ComponentOf<AudioSourceComponent> {
public:
    AudioSourceComponent() = default;
    AudioSourceComponent(const AudioSourceComponent& other);

    // Setting a clip stops the source.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Clamped to [0, 1].
    void set_volume(float volume);
    float volume() const { return volume_; }
    void set_pitch(float pitch);
    float pitch() const { return pitch_; }
    void set_loop(bool loop);
    bool loop() const { return loop_; }
    void set_mute(bool mute);
    bool mute() const { return mute_; }

    // Starts the clip from its beginning; nothing without a clip.
    void play();
    void stop();
    bool is_playing() const { return voice_ && voice_->is_playing(); }
    // Seconds of clip time since the start; 0 when stopped.
    double time() const { return voice_ ? voice_->time() : 0.0; }

    void on_destroy() override;

private:
    AudioSource& voice();

    std::unique_ptr<AudioSource> voice_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
};

}  // namespace hw
