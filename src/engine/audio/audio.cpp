/*
 * Runs the game's sound service: named channels, a pool of one-shot voices and clip loading, all
 * over one lazily opened device. A load gets an id and a pending entry; the worker renders the
 * clip, and poll() matches the result to its entry and calls back in a later frame than the
 * request. The worker shares only its queue, results and flags, under one mutex, while callbacks
 * run on the thread that polls. Per-frame engine hooks drive polling and mixing, and changing the
 * backend closes the device so that its next use opens the new one.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/clip_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hw {

// Renders clips on one worker thread, in the order they were asked for.
class AudioLoader {
public:
    struct Job {
        uint64_t id;
        std::string address;
        bool reporting;
        bool prefetch = false;
    };
    struct Result {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        std::string problem;
        std::string address;
        bool prefetch = false;
    };

    AudioLoader() : thread_([this] { run(); }) {}
    ~AudioLoader() {
        {
            // The flag is set under the lock so that the worker cannot miss it between testing its
            // condition and going to sleep. Jobs still queued are dropped, but a clip being
            // rendered is finished before the join returns.
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        work_.notify_one();
        thread_.join();
    }

    void request(Job job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        work_.notify_one();
    }

    // Removes only a job that has not started. One being rendered runs to its end, and poll()
    // discards the result because its pending entry is gone.
    void cancel(uint64_t id) {
        std::lock_guard lock(mutex_);
        std::erase_if(queue_, [id](const Job& job) { return job.id == id; });
    }

    std::vector<Result> take_finished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

    // Blocks until no load with an id up to `last` is queued or being rendered.
    void wait_through(uint64_t last) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] {
            const bool queued = std::any_of(queue_.begin(), queue_.end(),
                                            [&](const Job& job) { return job.id <= last; });
            // 0 means the worker is idle, so job ids must not be 0. With last at 7, a queued job 5
            // or a running job 7 is waited for, but a running job 9 is not.
            return !queued && (busy_ == 0 || busy_ > last);
        });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            work_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock that took the job off the queue, so a waiter cannot find it
            // neither queued nor busy.
            busy_ = job.id;
            lock.unlock();
            // The address moves into the result, so the load below must read it from there and not
            // from the job. The lock is free while the clip renders, so requests do not stall.
            Result result{job.id, nullptr, {}, std::move(job.address), job.prefetch};
            result.clip = LoadClip(result.address, job.reporting ? &result.problem : nullptr);
            lock.lock();
            // The result is stored before the worker is marked idle, so whoever wakes from
            // wait_through() finds it in take_finished().
            finished_.push_back(std::move(result));
            busy_ = 0;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::vector<Result> finished_;
    uint64_t busy_ = 0;
    bool quit_ = false;
    // Declared last because the thread starts in the constructor and uses the members above, which
    // must exist by then.
    std::thread thread_;
};

namespace {

AudioBackend& backend_choice() {
    static AudioBackend backend = AudioBackend::Null;
    return backend;
}

std::unique_ptr<Audio>& instance() {
    // The clip cache is made first so that it outlives the service's worker at exit.
    static const bool cache_made_first = (clear_clip_cache(), true);
    static std::unique_ptr<Audio> audio;
    (void)cache_made_first;
    return audio;
}

}  // namespace

// ---- AudioChannel

void AudioChannel::open() {
    open_ = true;
}

// Ends the session but keeps the source for the next one. The load must be cancelled, or its
// callback would put a clip into the closed channel.
void AudioChannel::close() {
    stop();
    if (load_) Audio::get().cancel_load(load_);
    load_ = {};
    clip_.reset();
    address_.clear();
    if (source_) source_->set_clip(nullptr);
    listener_ = nullptr;
    open_ = false;
}

AudioSource& AudioChannel::source() {
    if (!source_) source_ = Audio::get().create_source();
    return *source_;
}

void AudioChannel::set_clip(std::shared_ptr<const AudioClip> clip) {
    // Without this, a load still under way could later replace the clip set here.
    if (load_) Audio::get().cancel_load(load_);
    load_ = {};
    address_.clear();
    clip_ = std::move(clip);
    source().set_clip(clip_);
}

void AudioChannel::load(const std::string& address,
                        std::function<void(std::shared_ptr<const AudioClip>)> done) {
    if (load_) Audio::get().cancel_load(load_);
    address_ = address;
    // The channel outlives scenes but not the service, which drops this callback on reset.
    load_ = Audio::get().load_clip(address, [this, done](std::shared_ptr<const AudioClip> clip) {
        // Cleared before the caller's callback, which may start another load on this channel. A
        // failed load leaves the earlier clip in place and passes null on.
        load_ = {};
        if (clip) {
            clip_ = clip;
            source().set_clip(clip_);
        }
        if (done) done(std::move(clip));
    });
}

void AudioChannel::play_repeating(double pause_seconds) {
    if (!clip_) return;
    source().play();
    repeating_ = true;
    pause_ = pause_seconds;
    // Counts from the start of one play to the start of the next: a 2 s clip with a 0.5 s pause
    // repeats every 2.5 s.
    until_next_ = clip_->length() + pause_seconds;
}

void AudioChannel::stop() {
    repeating_ = false;
    if (source_) source_->stop();
}

void AudioChannel::set_scene_listener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
}

void AudioChannel::advance(double seconds) {
    if (!repeating_ || !clip_) return;
    until_next_ -= seconds;
    // The small tolerance lets a remainder left by rounding count as zero, so the repeat does not
    // slip to the next frame. At most one replay starts per call, and the countdown then begins
    // afresh.
    if (until_next_ > 1e-9) return;
    source().play();
    until_next_ = clip_->length() + pause_;
}

void AudioChannel::scene_loaded(const std::string& name) {
    if (!open_ || !listener_) return;
    // The listener may close the channel, which clears it.
    auto listener = listener_;
    listener(name);
}

// ---- Audio

Audio::Audio() : loader_(std::make_unique<AudioLoader>()) {}

Audio::~Audio() {
    // The worker goes first: it may still be rendering a clip for a callback dropped below.
    loader_.reset();
    pending_.clear();
    channels_.clear();
    pool_.clear();
}

Audio& Audio::get() {
    auto& a = instance();
    if (!a) a = std::make_unique<Audio>();
    return *a;
}

void Audio::reset() {
    instance().reset();
    backend_choice() = AudioBackend::Null;
    set_clip_synthesis({});
}

void Audio::use_backend(AudioBackend backend) {
    backend_choice() = backend;
    auto& a = instance();
    // A device of the same kind is kept. Otherwise it is closed here, and device() opens the
    // chosen one when it is next needed.
    if (a && a->device_ && a->device_->backend() != backend) a->close_device();
}

AudioBackend Audio::chosen_backend() {
    return backend_choice();
}

void Audio::install(Engine& engine) {
    Audio::get().device();
    // The hooks fetch the service each time instead of capturing it, so they still work after
    // reset() has destroyed it and a new one is made.
    engine.on_frame_begin.push_back([] { Audio::get().poll(); });
    engine.on_render.push_back([&engine] { Audio::get().mix(engine.delta_time()); });
    engine.on_scene_loaded.push_back(
        [](const std::string& name) { Audio::get().scene_loaded(name); });
}

AudioDevice& Audio::device() {
    if (!device_) {
        switch (backend_choice()) {
            case AudioBackend::OpenAL:
                device_ = AudioDevice::open();
                break;
            case AudioBackend::Loopback:
                device_ = AudioDevice::open_loopback();
                break;
            case AudioBackend::Null:
                device_ = AudioDevice::open_null();
                break;
        }
    }
    return *device_;
}

void Audio::close_device() {
    // Channels stay (callers keep references to them) but lose their session and voice.
    for (auto& [name, channel] : channels_) {
        // Sources are released here and in the pool before the device that created them. A channel
        // makes a new one when source() is next called.
        channel->close();
        channel->source_.reset();
    }
    pool_.clear();
    device_.reset();
}

std::unique_ptr<AudioSource> Audio::create_source() {
    return device().create_source();
}

void Audio::play_one_shot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    if (!clip) return;
    Voice* voice = nullptr;
    // Takes an idle voice first, then grows the pool up to its limit, and only then cuts off the
    // voice started longest ago: with start numbers 4, 7 and 5 it reuses 4.
    for (Voice& v : pool_) {
        if (!v.source->is_playing()) {
            voice = &v;
            break;
        }
    }
    if (!voice && pool_.size() < kOneShotVoices) {
        pool_.push_back({create_source(), 0});
        voice = &pool_.back();
    }
    if (!voice) {
        voice = &*std::min_element(pool_.begin(), pool_.end(), [](const Voice& a, const Voice& b) {
            return a.started < b.started;
        });
    }
    voice->source->set_clip(std::move(clip));
    voice->source->set_volume(volume);
    voice->source->set_pitch(pitch);
    voice->source->set_loop(false);
    voice->source->play();
    // A running count orders the voices by start without a clock, so two sounds begun in the same
    // frame still differ.
    voice->started = ++one_shots_;
}

ClipLoad Audio::load_clip(const std::string& address, ClipCallback done) {
    return start_load(address, false,
                      [done](std::shared_ptr<const AudioClip> clip, const std::string&) {
                          if (done) done(std::move(clip));
                      });
}

ClipLoad Audio::load_clip_reporting(const std::string& address, ClipResultCallback done) {
    return start_load(address, true, std::move(done));
}

ClipLoad Audio::start_load(const std::string& address, bool reporting, ClipResultCallback done) {
    const uint64_t id = next_load_++;
    Pending& p = pending_[id];
    p.done = std::move(done);
    // The frame of the request is kept so that poll() holds the callback back until a later frame,
    // even when the outcome is known at once.
    p.frame = Engine::get().frame_count();
    // A clip in memory needs no worker; it still arrives in the next frame like any other.
    if (auto clip = FindLoadedClip(address)) {
        p.ready = std::move(clip);
        p.finished = true;
        return {id};
    }
    // Checked here so that the warning for a bad address is written on the main thread.
    if (!resolve_audio_address(address)) {
        p.problem = "no sound serves the address " + address;
        if (!reporting) log::warning("audio: " + p.problem);
        p.finished = true;
    } else {
        loader_->request({id, address, reporting});
    }
    return {id};
}

void Audio::cancel_load(ClipLoad load) {
    if (!load) return;
    pending_.erase(load.id);
    loader_->cancel(load.id);
}

void Audio::prefetch_clip(const std::string& address) {
    // Asking again for the same address changes nothing; a new address drops the clip held for the
    // old one.
    if (address == prefetching_) return;
    prefetching_ = address;
    prefetched_.reset();
    // Its failure is written by the load that follows.
    if (resolve_audio_address(address)) loader_->request({next_load_++, address, true, true});
}

void Audio::poll() {
    const uint64_t frame = Engine::get().frame_count();
    // Under a virtual clock a load's arrival must not depend on how fast the worker is, so loads
    // from earlier frames are waited for: one asked for in frame 10 arrives in frame 11. Taking
    // the last match as the highest id relies on pending_ being in ascending id order.
    if (Engine::get().virtual_clock()) {
        uint64_t last = 0;
        for (auto& [id, p] : pending_)
            if (p.frame < frame && !p.finished) last = id;
        if (last) loader_->wait_through(last);
    }
    for (AudioLoader::Result& r : loader_->take_finished()) {
        if (r.prefetch) {
            // The result of a prefetch that has since been replaced by another address is dropped.
            if (r.address == prefetching_) prefetched_ = std::move(r.clip);
            continue;
        }
        auto it = pending_.find(r.id);
        if (it == pending_.end()) continue;
        it->second.ready = std::move(r.clip);
        it->second.problem = std::move(r.problem);
        it->second.finished = true;
    }
    // Callbacks may load or cancel; collect first, in the order the loads were asked for.
    std::vector<uint64_t> due;
    for (auto& [id, p] : pending_)
        if (p.finished && p.frame < frame) due.push_back(id);
    for (uint64_t id : due) {
        auto it = pending_.find(id);
        // An earlier callback in this loop may have cancelled this load, so each id is looked up
        // again.
        if (it == pending_.end()) continue;
        // Moved out and erased before the call, so the callback may start or cancel loads without
        // destroying the function that is running.
        Pending p = std::move(it->second);
        pending_.erase(it);
        // The prefetched clip is held only until a load delivers it; from then on the receiver's
        // pointer keeps it alive, and the same address can be prefetched again.
        if (p.ready && p.ready == prefetched_) {
            prefetching_.clear();
            prefetched_.reset();
        }
        if (p.done) p.done(std::move(p.ready), p.problem);
    }
}

void Audio::mix(double seconds) {
    // Mixing does not open a device: without one, only the channels' repeat timers move on.
    if (device_) device_->advance(seconds);
    for (auto& [name, channel] : channels_) channel->advance(seconds);
}

void Audio::scene_loaded(const std::string& name) {
    for (auto& [n, channel] : channels_) channel->scene_loaded(name);
}

// Creates the channel on first use. It sits behind a pointer, so references handed out stay valid
// as more channels are added.
AudioChannel& Audio::channel(const std::string& name) {
    auto& c = channels_[name];
    if (!c) c = std::make_unique<AudioChannel>();
    return *c;
}

}  // namespace hw
