/*
 * Keeps the settings in the component and mirrors them to a voice once there is one. Setters work
 * before that, and voice() replays the stored values onto the new voice.
 */
#include "engine/audio/audio_source_component.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace hw {

// The copy's voice_ stays null, so it makes its own voice and can share the clip without sharing
// playback.
AudioSourceComponent::AudioSourceComponent(const AudioSourceComponent& other)
    : ComponentOf<AudioSourceComponent>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_) {}

AudioSource& AudioSourceComponent::voice() {
    if (!voice_) {
        voice_ = Audio::get().create_source();
        voice_->set_clip(clip_);
        voice_->set_volume(volume_);
        voice_->set_pitch(pitch_);
        voice_->set_loop(loop_);
        voice_->set_mute(mute_);
    }
    return *voice_;
}

void AudioSourceComponent::set_clip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    if (voice_) voice_->set_clip(clip_);
}

void AudioSourceComponent::set_volume(float volume) {
    // Cleaned here as well as in AudioSource, so volume() gives the same answer with or without a
    // voice.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (voice_) voice_->set_volume(volume_);
}

void AudioSourceComponent::set_pitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : pitch;
    if (voice_) voice_->set_pitch(pitch_);
}

void AudioSourceComponent::set_loop(bool loop) {
    loop_ = loop;
    if (voice_) voice_->set_loop(loop_);
}

void AudioSourceComponent::set_mute(bool mute) {
    mute_ = mute;
    if (voice_) voice_->set_mute(mute_);
}

void AudioSourceComponent::play() {
    // Without the destroyed() test, a late play() would make a new voice after on_destroy() had
    // released the old one.
    if (!clip_ || destroyed()) return;
    voice().play();
}

void AudioSourceComponent::stop() {
    if (voice_) voice_->stop();
}

void AudioSourceComponent::on_destroy() {
    stop();
    voice_.reset();
}

}  // namespace hw
