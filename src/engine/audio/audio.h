#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace hw {

class Engine;
class AudioLoader;

// A pending clip load; cancelling it drops its callback.
struct ClipLoad {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A voice that belongs to no scene: it keeps playing across scene loads until it is closed.
// Menu music lives here, because scene objects end with their scene. A session opens the
// channel, may give it a clip (loaded or set), plays it with pauses between repeats, and closes
// it; closing stops the voice, drops the clip, the pending load and the scene listener.
class AudioChannel {
public:
    bool is_open() const { return open_; }
    void open();
    void close();

    // The channel's voice (volume, mute, pitch); made on first use.
    AudioSource& source();
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<const AudioClip> clip);
    // The address of the clip being loaded or held ("" for a clip set directly).
    const std::string& address() const { return address_; }

    // Loads the clip at the address in the background (see Audio::load_clip); on success the
    // clip becomes the channel's. The callback gets the clip, or nullptr when it failed.
    void load(const std::string& address,
              std::function<void(std::shared_ptr<const AudioClip>)> done);
    bool loading() const { return static_cast<bool>(load_); }

    // Plays the clip from its start, then again each time it has ended and `pause_seconds`
    // more have passed, until stop() or close().
    void play_repeating(double pause_seconds);
    void stop();
    bool repeating() const { return repeating_; }

    // Called with each scene name loaded while the channel is open (e.g. to close it when a
    // scene it does not belong to starts).
    void set_scene_listener(std::function<void(const std::string& scene)> listener);

private:
    friend class Audio;
    void advance(double seconds);
    void scene_loaded(const std::string& name);

    std::unique_ptr<AudioSource> source_;
    std::shared_ptr<const AudioClip> clip_;
    std::string address_;
    ClipLoad load_;
    std::function<void(const std::string&)> listener_;
    bool open_ = false;
    bool repeating_ = false;
    double pause_ = 0.0;
    double until_next_ = 0.0;
};

// The process-wide audio service: the output device, a pool of fire-and-forget voices, clip
// loading by address on a worker thread, and the scene-independent channels. The engine hooks
// deliver finished loads at the start of each frame and move null and loopback devices on by
// the frame time at the loop's render point. Main thread only, apart from its own worker.
class Audio {
public:
    using ClipCallback = std::function<void(std::shared_ptr<const AudioClip> clip)>;
    using ClipResultCallback =
        std::function<void(std::shared_ptr<const AudioClip> clip, const std::string& problem)>;

    static Audio& get();
    // Closes the device and drops voices, channels and pending loads; the backend choice goes
    // back to Null (tests, new runs).
    static void reset();
    // Which device the service opens: OpenAL in the game app, Null (the default) in headless
    // runs and the harness, Loopback in tests that listen. Choosing another kind while a device
    // is open closes it: its voices fall silent, the pool empties and every channel is closed.
    static void use_backend(AudioBackend backend);
    static AudioBackend chosen_backend();
    // Opens the device and hooks the service into the engine's loop.
    static void install(Engine& engine);

    AudioDevice& device();
    std::unique_ptr<AudioSource> create_source();

    // Plays a clip once on a pooled voice; when every voice is busy the one started longest ago
    // is taken over. Nothing without a clip.
    void play_one_shot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                       float pitch = 1.0f);
    static constexpr size_t kOneShotVoices = 16;

    // Loads the clip at an address ("Assets/Music/battle - Pit of Fury.mp3", see LoadClip) on the
    // worker thread and calls back on the main thread in a later frame, never inside this call;
    // nullptr (after a warning) when nothing usable serves the address. Under the engine's
    // virtual clock each frame first waits for the loads requested in earlier frames, so
    // headless runs see every load finish in the next frame.
    ClipLoad load_clip(const std::string& address, ClipCallback done);
    // The same, for callers that write their own line about a failure: nothing is logged and the
    // reason ("no sound serves the address ...", "... is not a readable Ogg Vorbis file") reaches
    // the callback with the nullptr.
    ClipLoad load_clip_reporting(const std::string& address, ClipResultCallback done);
    void cancel_load(ClipLoad load);
    size_t pending_loads() const { return pending_.size(); }
    // Starts making the clip that a load of this address will ask for soon, so that the load
    // finds it made. Nothing waits for it, not even the virtual clock, and nothing is called
    // back: the clip is only held, until a load has delivered it or the next prefetch.
    void prefetch_clip(const std::string& address);

    // The named channel, made closed on first use.
    AudioChannel& channel(const std::string& name);

    // The loop's calls.
    void poll();
    void mix(double seconds);
    void scene_loaded(const std::string& name);

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

private:
    struct Pending {
        ClipResultCallback done;
        uint64_t frame = 0;
        std::shared_ptr<const AudioClip> ready;
        std::string problem;
        bool finished = false;
    };
    struct Voice {
        std::unique_ptr<AudioSource> source;
        uint64_t started = 0;
    };

    ClipLoad start_load(const std::string& address, bool reporting, ClipResultCallback done);
    void close_device();

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> pool_;
    uint64_t one_shots_ = 0;
    std::map<std::string, std::unique_ptr<AudioChannel>> channels_;
    std::map<uint64_t, Pending> pending_;
    uint64_t next_load_ = 1;
    std::string prefetching_;
    std::shared_ptr<const AudioClip> prefetched_;
    std::unique_ptr<AudioLoader> loader_;
};

}  // namespace hw
