#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hw {

// Clips longer than this are fed to the device a piece at a time rather than handed over whole.
inline constexpr double kStreamedClipSeconds = 15.0;

// Where a streamed clip's samples are kept (a sound cache entry): read a piece at a time.
class ClipFrames {
public:
    virtual ~ClipFrames() = default;
    // Copies interleaved samples from `first_sample` on into out; the count copied, fewer when
    // the store cannot give them. Safe from any thread.
    virtual size_t read(size_t first_sample, std::span<int16_t> out) const = 0;
};

// PCM sound: 16-bit samples, interleaved when stereo, held in memory or (streamed) read from
// where they are kept while the clip plays. Immutable once made; shared between sources
// through std::shared_ptr<const AudioClip>.
class AudioClip {
public:
    AudioClip(std::string name, int sample_rate, int channels, std::vector<int16_t> samples);
    // A clip of the given length without samples, for runs nobody listens to.
    static AudioClip silent(std::string name, int sample_rate, int channels, size_t frames);
    // A clip whose samples stay in `store`, so a long song is never held whole.
    static AudioClip streamed(std::string name, int sample_rate, int channels, size_t frames,
                              std::shared_ptr<const ClipFrames> store);

    const std::string& name() const { return name_; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    // Length in seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / sample_rate_; }
    // The samples held in memory: empty for silent and streamed clips.
    std::span<const int16_t> samples() const { return samples_; }
    bool streamed() const { return store_ != nullptr; }
    // A mono clip the device plays on both speakers at the level it was made at, as it would a
    // stereo clip of two equal channels (synthesised effects: half the memory of such a copy).
    // Other mono clips are panned to the centre, about 4.5 dB quieter on each speaker.
    bool on_both_speakers() const { return on_both_speakers_; }
    void play_on_both_speakers() { on_both_speakers_ = channels_ == 1; }
    // Copies the frames from `first_frame` on into out (channels() samples a frame), however
    // the clip keeps them; what lies past the end or cannot be read is silence.
    void read(size_t first_frame, std::span<int16_t> out) const;

private:
    std::string name_;
    int sample_rate_;
    int channels_;
    std::vector<int16_t> samples_;
    size_t frames_;
    std::shared_ptr<const ClipFrames> store_;
    bool on_both_speakers_ = false;
};

// A float sample in [-1, 1] (clamped beyond) as a 16-bit one.
int16_t to_pcm16(float sample);

// Converts float samples in [-1, 1] (clamped beyond) to a clip.
AudioClip make_clip(std::string name, int sample_rate, int channels,
                    std::span<const float> samples);

}  // namespace hw
