#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hw {

// Decoded PCM sound: 16-bit samples, interleaved when stereo. Immutable once made; shared
// between sources through std::shared_ptr<const AudioClip>.
class AudioClip {
public:
    AudioClip(std::string name, int sample_rate, int channels, std::vector<int16_t> samples);
    // A clip of the given length without samples, for runs nobody listens to.
    static AudioClip silent(std::string name, int sample_rate, int channels, size_t frames);

    const std::string& name() const { return name_; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    // Length in seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / sample_rate_; }
    std::span<const int16_t> samples() const { return samples_; }

private:
    std::string name_;
    int sample_rate_;
    int channels_;
    std::vector<int16_t> samples_;
    size_t frames_;
};

// Converts float samples in [-1, 1] (clamped beyond) to a clip.
AudioClip make_clip(std::string name, int sample_rate, int channels,
                    std::span<const float> samples);

}  // namespace hw
