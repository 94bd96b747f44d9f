/*
 * Builds 16-bit clips and hands out their samples by frame, whether they sit in a vector, stay in
 * a store or do not exist at all. Both silent() and streamed() go through the constructor, so its
 * checks cover them too, and then set the length themselves. Callers of read() need not know which
 * kind they have, because whatever could not be copied becomes zeros.
 */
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
    // Drops an incomplete last frame: 5 stereo samples become 4, which makes 2 frames.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
    frames_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClip AudioClip::silent(std::string name, int sample_rate, int channels, size_t frames) {
    AudioClip clip(std::move(name), sample_rate, channels, {});
    clip.frames_ = frames;
    return clip;
}

AudioClip AudioClip::streamed(std::string name, int sample_rate, int channels, size_t frames,
                              std::shared_ptr<const ClipFrames> store) {
    AudioClip clip = silent(std::move(name), sample_rate, channels, frames);
    clip.store_ = std::move(store);
    return clip;
}

void AudioClip::read(size_t first_frame, std::span<int16_t> out) const {
    const auto ch = static_cast<size_t>(channels_);
    // The start is clamped first, so one past the end makes `wanted` 0 instead of letting the
    // unsigned subtraction wrap.
    const size_t first = std::min(first_frame, frames_) * ch;
    const size_t wanted = std::min(out.size(), frames_ * ch - first);
    size_t got = 0;
    if (store_) {
        got = store_->read(first, out.first(wanted));
    } else if (first < samples_.size()) {
        got = std::min(wanted, samples_.size() - first);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(first), got, out.begin());
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(std::min(got, out.size())), out.end(),
              int16_t{0});
}

int16_t to_pcm16(float sample) {
    // Scaling by 32767 keeps the range symmetric: -1.0 gives -32767, and -32768 is not produced.
    return static_cast<int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

AudioClip make_clip(std::string name, int sample_rate, int channels,
                    std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), to_pcm16);
    return AudioClip(std::move(name), sample_rate, channels, std::move(pcm));
}

}  // namespace hw
