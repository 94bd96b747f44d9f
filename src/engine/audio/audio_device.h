#pragma once
#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"

namespace hw {

enum class AudioBackend {
    OpenAL,    // the system's default output device
    Loopback,  // OpenAL mixing into memory on request (deterministic, for tests and rendering)
    Null,      // no output; playback positions follow advance()/render() calls
};

// One playing voice. Every sound is non-positional (2D); callers compute volume themselves.
// A source may outlive its device: it then stays silent and reports not playing.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Setting a clip stops the source. nullptr clears it.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    // Volume is clamped to [0, 1].
    void set_volume(float volume);
    float volume() const { return volume_; }
    // Playback speed factor (also shifts the pitch); the sign is ignored, 0 is raised to 0.01.
    void set_pitch(float pitch);
    float pitch() const { return pitch_; }
    void set_loop(bool loop);
    bool loop() const { return loop_; }
    // A muted source keeps playing (time advances) but is silent.
    void set_mute(bool mute);
    bool mute() const { return mute_; }

    // Starts the clip from its beginning (restarts when already playing); no clip: nothing.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool is_playing() const = 0;
    // Position in the clip, in seconds of clip time; 0 when stopped.
    virtual double time() const = 0;

protected:
    // Called after any property above changed.
    virtual void apply() = 0;
    virtual void clip_changed() = 0;

    float effective_pitch() const;

private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the default output device; when none can be opened, logs a line and returns the
    // null backend so the game carries on silently.
    static std::unique_ptr<AudioDevice> open();
    static std::unique_ptr<AudioDevice> open_null(int sample_rate = 44100);
    // OpenAL loopback device with stereo float output; falls back to null (logged) when the
    // loopback extension is missing.
    static std::unique_ptr<AudioDevice> open_loopback(int sample_rate = 44100);

    virtual AudioBackend backend() const = 0;
    virtual int sample_rate() const = 0;
    virtual std::unique_ptr<AudioSource> create_source() = 0;

    // Moves playback on by this many seconds where the device has no clock of its own
    // (loopback: mixes and discards; null: moves the virtual clock; OpenAL: nothing).
    virtual void advance(double seconds) = 0;
    // Mixes the next frames into interleaved stereo (out.size() / 2 frames). Only the loopback
    // backend produces sound; null writes silence and advances; OpenAL writes silence.
    virtual void render(std::span<float> out) = 0;
};

}  // namespace hw
