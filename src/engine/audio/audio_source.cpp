/*
 * Holds the settings the backends share: each setter stores its value, then calls a hook for the
 * backend to act on.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"

namespace hw {

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
    clip_changed();
}

void AudioSource::set_volume(float volume) {
    // NaN is tested first because clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    apply();
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : pitch;
    apply();
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    apply();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    apply();
}

float AudioSource::effective_pitch() const {
    return std::max(std::fabs(pitch_), 0.01f);
}

}  // namespace hw
