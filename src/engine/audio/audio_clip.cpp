#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace hw {

AudioClip::AudioClip(std::string name, int sample_rate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sample_rate_(sample_rate),
      channels_(channels),
      samples_(std::move(samples)),
      frames_(0) {
    if (sample_rate_ <= 0 || (channels_ != 1 && channels_ != 2)) {
        throw std::invalid_argument("AudioClip needs a positive rate and one or two channels");
    }
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
    frames_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClip AudioClip::silent(std::string name, int sample_rate, int channels, size_t frames) {
    AudioClip clip(std::move(name), sample_rate, channels, {});
    clip.frames_ = frames;
    return clip;
}

AudioClip make_clip(std::string name, int sample_rate, int channels,
                    std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return AudioClip(std::move(name), sample_rate, channels, std::move(pcm));
}

}  // namespace hw
