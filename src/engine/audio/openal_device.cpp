#include "engine/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/shared_library.h"

namespace hw {
namespace {

// The OpenAL functions the device uses, found in libopenal when a device is first opened: the
// library and the sound servers it links are no part of a run that plays nothing.
// clang-format off
#define HW_AL_FUNCTIONS(X) \
    X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alGenBuffers) X(alGenSources) \
    X(alGetError) X(alGetSourcei) X(alSource3f) X(alSourcePlay) X(alSourceQueueBuffers) \
    X(alSourceRewind) X(alSourceStop) X(alSourceUnqueueBuffers) X(alSourcef) X(alSourcei) \
    X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext) X(alcGetCurrentContext) \
    X(alcGetIntegerv) X(alcGetProcAddress) X(alcGetString) X(alcIsExtensionPresent) \
    X(alcMakeContextCurrent) X(alcOpenDevice)
// clang-format on

struct OpenAl {
#define HW_AL_MEMBER(name) decltype(&::name) name = nullptr;
    HW_AL_FUNCTIONS(HW_AL_MEMBER)
#undef HW_AL_MEMBER
};

// The functions, or none (logged once) when the library or one of them is missing.
const OpenAl* load_openal() {
    static const OpenAl* loaded = [] {
        static SharedLibrary library("libopenal.so.1");
        static OpenAl functions;
        std::string missing;
#define HW_AL_FIND(name)                                                                \
    functions.name = library.function<std::remove_pointer_t<decltype(&::name)>>(#name); \
    if (!functions.name) missing += missing.empty() ? #name : ", " #name;
        HW_AL_FUNCTIONS(HW_AL_FIND)
#undef HW_AL_FIND
        if (missing.empty()) return static_cast<const OpenAl*>(&functions);
        log::warning("audio: OpenAL could not be loaded (" + missing + "): " + library.error() +
                     "; sound is off");
        return static_cast<const OpenAl*>(nullptr);
    }();
    return loaded;
}

// Only reached through a device, which exists once the functions were found.
const OpenAl& al() {
    return *load_openal();
}

// Long clips are fed to their source through a few small buffers, refilled as they are played:
// the device never holds a whole song. Between refills (once a frame) two seconds are queued.
constexpr int kStreamBuffers = 4;
constexpr double kStreamPieceSeconds = 0.5;
// Loopback renders are mixed in pieces this long, each after a refill, so a long render never
// runs a stream dry.
constexpr size_t kRenderPieceFrames = 4096;

class ALSource;

// Samples as the device gets them: a clip played on both speakers goes as two equal channels.
std::span<const int16_t> device_samples(const AudioClip& clip, std::span<const int16_t> samples,
                                        std::vector<int16_t>& doubled) {
    if (!clip.on_both_speakers()) return samples;
    doubled.resize(2 * samples.size());
    for (size_t i = 0; i < samples.size(); i++) doubled[2 * i] = doubled[2 * i + 1] = samples[i];
    return doubled;
}

ALenum device_format(const AudioClip& clip) {
    return clip.channels() == 2 || clip.on_both_speakers() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Device, context and the clip buffers uploaded to it. Shared by the device object and its
// sources, so the context lives until the last of them is gone.
class ALState {
public:
    ALState(ALCdevice* device, ALCcontext* context, bool loopback, int sample_rate,
            LPALCRENDERSAMPLESSOFT render)
        : device_(device),
          context_(context),
          loopback_(loopback),
          sample_rate_(sample_rate),
          render_(render) {}

    ~ALState() {
        make_current();
        for (auto& [clip, entry] : buffers_) al().alDeleteBuffers(1, &entry.buffer);
        al().alcMakeContextCurrent(nullptr);
        al().alcDestroyContext(context_);
        al().alcCloseDevice(device_);
    }

    // Several devices may exist at once (tests); OpenAL acts on the current context.
    void make_current() const {
        if (al().alcGetCurrentContext() != context_) al().alcMakeContextCurrent(context_);
    }

    // The buffer holding this clip, uploaded on first use. Buffers of clips nobody holds any
    // more are deleted here; callers detach their own buffer first.
    ALuint buffer_for(const std::shared_ptr<const AudioClip>& clip) {
        make_current();
        std::erase_if(buffers_, [](auto& item) {
            if (!item.second.clip.expired()) return false;
            al().alDeleteBuffers(1, &item.second.buffer);
            return true;
        });
        if (!clip || clip->frames() == 0) return 0;
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.buffer;
        ALuint buffer = 0;
        al().alGenBuffers(1, &buffer);
        std::vector<int16_t> doubled;
        const auto samples = device_samples(*clip, clip->samples(), doubled);
        al().alBufferData(buffer, device_format(*clip), samples.data(),
                          static_cast<ALsizei>(samples.size_bytes()), clip->sample_rate());
        if (al().alGetError() != AL_NO_ERROR) {
            log::warning("audio: could not upload clip " + clip->name());
            al().alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_.emplace(clip.get(), Entry{clip, buffer});
        return buffer;
    }

    void add_source(ALSource* source) { sources_.push_back(source); }
    void remove_source(ALSource* source) { std::erase(sources_, source); }
    // Tops up the queues of the sources that play streamed clips.
    void feed_streams();

    ALCdevice* device() const { return device_; }
    bool loopback() const { return loopback_; }
    int sample_rate() const { return sample_rate_; }
    LPALCRENDERSAMPLESSOFT render() const { return render_; }

private:
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int sample_rate_;
    LPALCRENDERSAMPLESSOFT render_;
    std::unordered_map<const AudioClip*, Entry> buffers_;
    std::vector<ALSource*> sources_;
};

class ALSource final : public AudioSource {
public:
    explicit ALSource(std::shared_ptr<ALState> state) : state_(std::move(state)) {
        state_->make_current();
        al().alGenSources(1, &source_);
        // Plain 2D playback: at the listener, stereo clips straight to the speakers.
        al().alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        al().alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        al().alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        al().alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        apply();
        state_->add_source(this);
    }
    ~ALSource() override {
        state_->remove_source(this);
        state_->make_current();
        al().alDeleteSources(1, &source_);
        if (stream_buffers_[0] != 0) al().alDeleteBuffers(kStreamBuffers, stream_buffers_.data());
    }

    void play() override {
        if (!clip() || clip()->frames() == 0) return;
        state_->make_current();
        if (streamed_) {
            start_stream();
            return;
        }
        al().alSourcePlay(source_);
    }
    void stop() override {
        state_->make_current();
        al().alSourceStop(source_);
        al().alSourceRewind(source_);
        if (streamed_) clear_queue();
    }
    bool is_playing() const override {
        state_->make_current();
        ALint value = AL_STOPPED;
        al().alGetSourcei(source_, AL_SOURCE_STATE, &value);
        // A stream that ran dry between refills is still playing: the next refill restarts it.
        if (streamed_) return feeding_ && (value == AL_PLAYING || more_to_queue());
        return value == AL_PLAYING;
    }
    double time() const override {
        if (!clip()) return 0.0;
        state_->make_current();
        ALint offset = 0;
        al().alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        if (!streamed_) return static_cast<double>(offset) / clip()->sample_rate();
        if (!is_playing()) return 0.0;
        // The offset counts from the first buffer still queued.
        size_t frame = queue_start_ + static_cast<size_t>(std::max(offset, 0));
        frame = loop() ? frame % clip()->frames() : std::min(frame, clip()->frames());
        return static_cast<double>(frame) / clip()->sample_rate();
    }

    // Takes back the buffers played, refills them with the next pieces and restarts a stream
    // that ran dry.
    void feed() {
        if (!streamed_ || !feeding_) return;
        state_->make_current();
        ALint processed = 0;
        al().alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !queued_.empty(); processed--) {
            ALuint buffer = 0;
            al().alSourceUnqueueBuffers(source_, 1, &buffer);
            queue_start_ += queued_.front();
            queued_.pop_front();
            free_.push_back(buffer);
        }
        queue_free_buffers();
        ALint value = AL_STOPPED;
        al().alGetSourcei(source_, AL_SOURCE_STATE, &value);
        if (queued_.empty()) {
            feeding_ = false;
        } else if (value != AL_PLAYING) {
            al().alSourcePlay(source_);
        }
    }

protected:
    void apply() override {
        state_->make_current();
        al().alSourcef(source_, AL_GAIN, mute() ? 0.0f : volume());
        al().alSourcef(source_, AL_PITCH, effective_pitch());
        // A stream loops by queueing the clip's start after its end.
        al().alSourcei(source_, AL_LOOPING, loop() && !streamed_ ? AL_TRUE : AL_FALSE);
    }
    void clip_changed() override {
        state_->make_current();
        al().alSourceStop(source_);
        al().alSourcei(source_, AL_BUFFER, 0);
        feeding_ = false;
        streamed_ = clip() && clip()->frames() > 0 &&
                    (clip()->streamed() || clip()->length() > kStreamedClipSeconds);
        apply();
        if (streamed_) {
            if (stream_buffers_[0] == 0) al().alGenBuffers(kStreamBuffers, stream_buffers_.data());
            clear_queue();
            return;
        }
        const ALuint buffer = state_->buffer_for(clip());
        al().alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    }

private:
    bool more_to_queue() const { return loop() || next_frame_ < clip()->frames(); }

    // Stopped: every buffer free, the clip's start next.
    void clear_queue() {
        al().alSourcei(source_, AL_BUFFER, 0);
        queued_.clear();
        free_.assign(stream_buffers_.begin(), stream_buffers_.end());
        queue_start_ = 0;
        next_frame_ = 0;
        feeding_ = false;
    }

    void start_stream() {
        al().alSourceStop(source_);
        clear_queue();
        feeding_ = true;
        queue_free_buffers();
        if (queued_.empty()) {
            feeding_ = false;
            return;
        }
        al().alSourcePlay(source_);
    }

    void queue_free_buffers() {
        const AudioClip& c = *clip();
        const auto channels = static_cast<size_t>(c.channels());
        const auto piece = static_cast<size_t>(kStreamPieceSeconds * c.sample_rate());
        while (!free_.empty() && more_to_queue()) {
            scratch_.resize(piece * channels);
            size_t filled = 0;
            while (filled < piece) {
                if (next_frame_ >= c.frames()) {
                    if (!loop()) break;
                    next_frame_ = 0;
                }
                const size_t n = std::min(piece - filled, c.frames() - next_frame_);
                c.read(next_frame_, std::span(scratch_).subspan(filled * channels, n * channels));
                filled += n;
                next_frame_ += n;
            }
            if (filled == 0) break;
            const ALuint buffer = free_.back();
            free_.pop_back();
            const auto samples =
                device_samples(c, std::span(scratch_).first(filled * channels), doubled_);
            al().alBufferData(buffer, device_format(c), samples.data(),
                              static_cast<ALsizei>(samples.size_bytes()), c.sample_rate());
            al().alSourceQueueBuffers(source_, 1, &buffer);
            queued_.push_back(filled);
        }
    }

    std::shared_ptr<ALState> state_;
    ALuint source_ = 0;
    // Streaming: the buffers, the frames each queued one holds (oldest first), the clip frame
    // the oldest starts at (counted on through repeats) and the next frame to queue.
    bool streamed_ = false;
    bool feeding_ = false;
    std::array<ALuint, kStreamBuffers> stream_buffers_{};
    std::vector<ALuint> free_;
    std::deque<size_t> queued_;
    size_t queue_start_ = 0;
    size_t next_frame_ = 0;
    std::vector<int16_t> scratch_;
    std::vector<int16_t> doubled_;
};

void ALState::feed_streams() {
    for (ALSource* source : sources_) source->feed();
}

class ALDevice final : public AudioDevice {
public:
    explicit ALDevice(std::shared_ptr<ALState> state) : state_(std::move(state)) {}

    AudioBackend backend() const override {
        return state_->loopback() ? AudioBackend::Loopback : AudioBackend::OpenAL;
    }
    int sample_rate() const override { return state_->sample_rate(); }
    std::unique_ptr<AudioSource> create_source() override {
        return std::make_unique<ALSource>(state_);
    }

    void advance(double seconds) override {
        if (!state_->loopback()) {
            state_->feed_streams();
            return;
        }
        if (!(seconds > 0.0)) return;
        pending_frames_ += seconds * state_->sample_rate();
        const auto whole = static_cast<size_t>(pending_frames_);
        pending_frames_ -= static_cast<double>(whole);
        std::vector<float> scratch(2 * std::min<size_t>(whole, 4096));
        for (size_t done = 0; done < whole;) {
            const size_t n = std::min(whole - done, scratch.size() / 2);
            render(std::span<float>(scratch.data(), 2 * n));
            done += n;
        }
    }

    void render(std::span<float> out) override {
        if (!state_->loopback()) {
            std::fill(out.begin(), out.end(), 0.0f);
            return;
        }
        for (size_t done = 0; done < out.size() / 2;) {
            state_->feed_streams();
            const size_t n = std::min(out.size() / 2 - done, kRenderPieceFrames);
            state_->render()(state_->device(), out.data() + 2 * done, static_cast<ALCsizei>(n));
            done += n;
        }
    }

private:
    std::shared_ptr<ALState> state_;
    double pending_frames_ = 0.0;
};

std::unique_ptr<AudioDevice> make_device(ALCdevice* device, const ALCint* attributes, bool loopback,
                                         int sample_rate, LPALCRENDERSAMPLESSOFT render) {
    ALCcontext* context = al().alcCreateContext(device, attributes);
    if (!context) {
        log::warning("audio: could not create an OpenAL context");
        al().alcCloseDevice(device);
        return nullptr;
    }
    ALCint frequency = sample_rate;
    if (!loopback) al().alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    auto state = std::make_shared<ALState>(device, context, loopback, frequency, render);
    state->make_current();
    return std::make_unique<ALDevice>(std::move(state));
}

}  // namespace

std::unique_ptr<AudioDevice> make_openal_device() {
    if (!load_openal()) return nullptr;
    ALCdevice* device = al().alcOpenDevice(nullptr);
    if (!device) {
        log::info("audio: no output device could be opened, sound is off");
        return nullptr;
    }
    const char* name = al().alcGetString(device, ALC_DEVICE_SPECIFIER);
    log::info(std::string("audio: opened ") + (name ? name : "the default device"));
    return make_device(device, nullptr, false, 0, nullptr);
}

std::unique_ptr<AudioDevice> make_openal_loopback_device(int sample_rate) {
    if (!load_openal()) return nullptr;
    if (!al().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log::warning("audio: OpenAL has no loopback device");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        al().alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        al().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open && supported && render ? open(nullptr) : nullptr;
    if (!device || !supported(device, sample_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log::warning("audio: could not open an OpenAL loopback device");
        if (device) al().alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo float mixing: no HRTF and no limiter, so renders are exact and repeatable.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sample_rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    return make_device(device, attributes, true, sample_rate, render);
}

}  // namespace hw
