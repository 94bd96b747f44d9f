/*
 * Keeps playback time without making sound: each source moves a position through its clip, so
 * playing, looping and ending can be followed with no sound hardware. Sources enter themselves in
 * a list shared with the device, whose advance moves them all. Rendering writes silence and
 * advances by the time it would last.
 */
#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hw {
namespace {

class NullSource;

// Shared by the device and its sources so either may go first.
struct NullState {
    // Not owned: each source adds itself when built and removes itself when destroyed.
    std::vector<NullSource*> sources;
};

class NullSource final : public AudioSource {
public:
    explicit NullSource(std::shared_ptr<NullState> state) : state_(std::move(state)) {
        state_->sources.push_back(this);
    }
    ~NullSource() override { std::erase(state_->sources, this); }

    void play() override {
        playing_ = clip() && clip()->frames() > 0;
        position_ = 0.0;
    }
    void stop() override {
        playing_ = false;
        position_ = 0.0;
    }
    bool is_playing() const override { return playing_; }
    double time() const override { return playing_ ? position_ : 0.0; }

    void advance(double seconds) {
        if (!playing_) return;
        const double length = clip()->length();
        // Clip time runs at the pitch: half a second at pitch 2 moves one second.
        position_ += seconds * effective_pitch();
        if (position_ < length) return;
        if (loop()) {
            // The overshoot is carried on: a 2 s clip reaching 2.4 s goes on from 0.4 s, and a
            // step spanning several repeats also lands inside the clip.
            position_ = std::fmod(position_, length);
        } else {
            stop();
        }
    }

protected:
    void apply() override {}
    void clip_changed() override {}

private:
    std::shared_ptr<NullState> state_;
    bool playing_ = false;
    double position_ = 0.0;
};

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int sample_rate)
        : sample_rate_(sample_rate), state_(std::make_shared<NullState>()) {}

    AudioBackend backend() const override { return AudioBackend::Null; }
    int sample_rate() const override { return sample_rate_; }
    std::unique_ptr<AudioSource> create_source() override {
        return std::make_unique<NullSource>(state_);
    }
    void advance(double seconds) override {
        // Written this way round so that NaN is refused too.
        if (!(seconds > 0.0)) return;
        for (NullSource* s : state_->sources) s->advance(seconds);
    }
    void render(std::span<float> out) override {
        std::fill(out.begin(), out.end(), 0.0f);
        // Two floats make a stereo frame: 88200 floats at 44100 Hz advance one second.
        advance(static_cast<double>(out.size() / 2) / sample_rate_);
    }

private:
    int sample_rate_;
    std::shared_ptr<NullState> state_;
};

}  // namespace

std::unique_ptr<AudioDevice> make_null_audio_device(int sample_rate) {
    // The rate is a divisor in render, so it must be positive.
    return std::make_unique<NullAudioDevice>(sample_rate > 0 ? sample_rate : 44100);
}

}  // namespace hw
