#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hw::test {

// A steady sine tone; stereo so that it reaches both loopback channels unchanged.
inline std::shared_ptr<const AudioClip> tone_clip(double seconds, double hz = 440.0,
                                                  int rate = 44100, float level = 0.5f) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(2 * frames);
    for (size_t i = 0; i < frames; i++) {
        samples[2 * i] = samples[2 * i + 1] =
            level * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / rate));
    }
    return std::make_shared<const AudioClip>(make_clip("tone", rate, 2, samples));
}

// A short click at the start of an otherwise silent clip: easy to count in a render.
inline std::shared_ptr<const AudioClip> click_clip(double seconds, int rate = 44100) {
    std::vector<float> samples(2 * static_cast<size_t>(seconds * rate), 0.0f);
    for (size_t i = 0; i < 64; i++) samples[2 * i] = samples[2 * i + 1] = 0.8f;
    return std::make_shared<const AudioClip>(make_clip("click", rate, 2, samples));
}

// A rising tone: every stretch of it differs from every other, so a piece of a clip played at
// the wrong place shows.
inline std::shared_ptr<const AudioClip> sweep_clip(double seconds, int rate = 44100) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(2 * frames);
    for (size_t i = 0; i < frames; i++) {
        const double t = static_cast<double>(i) / rate;
        samples[2 * i] =
            static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979 * (200.0 + 300.0 * t) * t));
        samples[2 * i + 1] = -samples[2 * i];
    }
    return std::make_shared<const AudioClip>(make_clip("sweep", rate, 2, samples));
}

// The same sound as a streamed clip, read a piece at a time from a copy of its samples.
inline std::shared_ptr<const AudioClip> streamed_copy(const AudioClip& clip) {
    struct Copy final : ClipFrames {
        std::vector<int16_t> samples;
        size_t read(size_t first, std::span<int16_t> out) const override {
            const size_t n =
                first < samples.size() ? std::min(out.size(), samples.size() - first) : 0;
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first), n, out.begin());
            return n;
        }
    };
    auto copy = std::make_shared<Copy>();
    copy->samples.assign(clip.samples().begin(), clip.samples().end());
    AudioClip streamed = AudioClip::streamed(clip.name(), clip.sample_rate(), clip.channels(),
                                             clip.frames(), std::move(copy));
    if (clip.on_both_speakers()) streamed.play_on_both_speakers();
    return std::make_shared<const AudioClip>(std::move(streamed));
}

inline double peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    double p = 0.0;
    for (size_t i = from; i < std::min(to, samples.size()); i++) {
        p = std::max(p, std::fabs(double(samples[i])));
    }
    return p;
}

}  // namespace hw::test
