#pragma once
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

inline double peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    double p = 0.0;
    for (size_t i = from; i < std::min(to, samples.size()); i++) {
        p = std::max(p, std::fabs(double(samples[i])));
    }
    return p;
}

}  // namespace hw::test
