/*
 * Plays clips on game objects: once per frame it moves the time on, writes the pose and fires the
 * events that were passed. awake() lists the component and installs a shared hook; the hook calls
 * advance(), which poses through pose() and then has fire_until() pass due events to dispatch().
 * Event handlers may restart, stop or destroy the component in the middle of this. A change of
 * serial_ tells the running loop that playback changed, and the shared alive_ flag, held by copy,
 * tells it that the component is gone and no member may be touched.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animatable.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_pose.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hw {
namespace {

// Frame times are sums of decimals; a time this close below a key time has reached it.
constexpr double kTimeTolerance = 1e-6;
// Limits the repeated events, not the time. A 0.01 s loop moved on by 2.5 s wraps 250 times but
// fires 100 full passes, then the events up to where the last pass stands.
constexpr int kMaxPassesPerFrame = 100;

// Awoken Animations in creation order. Never freed: scenes torn down at exit still unlist theirs.
std::vector<Animation*>& live() {
    static auto* list = new std::vector<Animation*>;
    return *list;
}

// Counts the Animations unlisted so far: while it stands still, a copy of the list is all live.
uint64_t& unlisted() {
    static uint64_t count = 0;
    return count;
}

}  // namespace

// The per-frame sampling of every live Animation, run from the engine's after-late hook.
struct AnimationSampler {
    static void sample_all() {
        Scene* scene = &Engine::get().scene();
        double dt = Engine::get().delta_time();
        // Handlers may add or remove Animations; once one has gone, each is checked against the
        // live list first. The copy is kept for the next frame: this runs every frame.
        static auto* snapshot = new std::vector<Animation*>;
        snapshot->assign(live().begin(), live().end());
        const uint64_t gone_before = unlisted();
        for (Animation* a : *snapshot) {
            auto& now = live();
            // The search compares addresses, so a removed Animation is skipped without being read.
            // One that awakes during this loop is not in the copy and first advances in the next
            // frame.
            if (unlisted() != gone_before && std::find(now.begin(), now.end(), a) == now.end())
                continue;
            // A skipped Animation keeps its time and its fresh_ flag, so a clip started on an
            // inactive object still begins with its first pose once the object is active.
            if (!a->playing_ || a->scene() != scene || !a->is_active_and_enabled()) continue;
            a->advance(dt);
        }
    }
};

// The hook is recognised by its function pointer. A second entry would advance the clips twice per
// frame.
void install_animation_hook(Engine& engine) {
    auto& hooks = engine.on_after_late;
    for (auto& h : hooks)
        if (auto* f = h.target<void (*)()>(); f && *f == &AnimationSampler::sample_all) return;
    hooks.push_back(&AnimationSampler::sample_all);
}

// Members not named here start at their defaults, so the copy is not playing and has its own
// alive_ flag. With a shared flag, the end of one would look like the end of the other.
Animation::Animation(const Animation& other)
    : ComponentOf<Animation>(other),
      play_automatically(other.play_automatically),
      seen_only_below(other.seen_only_below),
      clips_(other.clips_),
      default_clip_(other.default_clip_),
      speed_(other.speed_) {}

// Clearing the flag reaches the copies that fire_until() and dispatch() hold when a handler
// destroys this component.
Animation::~Animation() {
    *alive_ = false;
    auto& l = live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    unlisted()++;
}

void Animation::awake() {
    live().push_back(this);
    install_animation_hook(Engine::get());
}

void Animation::start() {
    if (play_automatically && !default_clip_.empty()) play(default_clip_);
}

void Animation::add_clip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (ClipState& s : clips_)
        if (s.clip->name == clip->name) {
            // Replacing in place keeps current_index_ right. The wrap mode returns to the new
            // clip's own, and if this clip is playing, time_ and next_event_ carry on in the new
            // one.
            s = {clip, clip->wrap};
            return;
        }
    // Read before the move below empties the pointer.
    WrapMode wrap = clip->wrap;
    clips_.push_back({std::move(clip), wrap});
}

bool Animation::add_clip(std::string_view name) {
    auto clip = ClipLibrary::get(name);
    if (!clip) return false;
    add_clip(std::move(clip));
    return true;
}

// The pointer leads into clips_, so it holds only until add_clip() grows that vector.
const Animation::ClipState* Animation::state(std::string_view name) const {
    for (const ClipState& s : clips_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

bool Animation::has_clip(std::string_view name) const {
    return state(name) != nullptr;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    const ClipState* s = state(name);
    return s ? s->clip.get() : nullptr;
}

std::vector<std::string> Animation::clip_names() const {
    std::vector<std::string> names;
    for (const ClipState& s : clips_) names.push_back(s.clip->name);
    return names;
}

float Animation::clip_length(std::string_view name) const {
    const ClipState* s = state(name);
    return s ? s->clip->length : 0.0f;
}

void Animation::set_wrap_mode(WrapMode mode) {
    for (ClipState& s : clips_) s.wrap = mode;
}

void Animation::set_wrap_mode(std::string_view name, WrapMode mode) {
    for (ClipState& s : clips_)
        if (s.clip->name == name) s.wrap = mode;
}

WrapMode Animation::wrap_mode(std::string_view name) const {
    const ClipState* s = state(name);
    return s ? s->wrap : WrapMode::Once;
}

bool Animation::play() {
    if (default_clip_.empty()) {
        warn_once("no default",
                  "Animation on \"" + game_object().name() + "\" has no default clip");
        return false;
    }
    return play(default_clip_);
}

bool Animation::play(std::string_view name) {
    if (!state(name)) {
        warn_once("missing " + std::string(name), "Animation on \"" + game_object().name() +
                                                      "\" has no clip \"" + std::string(name) +
                                                      "\"");
        return false;
    }
    current_ = std::string(name);
    current_index_ = static_cast<size_t>(state(name) - clips_.data());
    time_ = 0;
    next_event_ = 0;
    playing_ = true;
    fresh_ = true;
    // Ends a fire_until() that may be running further up the stack: a handler that plays another
    // clip must not have the old clip's remaining events fired, nor playing_ cleared by the old
    // clip's end.
    serial_++;
    return true;
}

// Leaves current_ as it was, and puts the time back to 0, unlike a once clip that ends by itself
// and keeps its end time.
void Animation::stop() {
    playing_ = false;
    time_ = 0;
    next_event_ = 0;
    serial_++;
}

void Animation::set_speed(float speed) {
    speed_ = std::isfinite(speed) && speed > 0 ? speed : 0;
}

bool Animation::sample(std::string_view name, double t) {
    const ClipState* s = state(name);
    if (!s) {
        warn_once("missing " + std::string(name), "Animation on \"" + game_object().name() +
                                                      "\" has no clip \"" + std::string(name) +
                                                      "\"");
        return false;
    }
    auto clip = s->clip;
    double length = clip->length;
    if (!std::isfinite(t) || t < 0) t = 0;
    // With a 2 s clip, t = 5 gives 1 in a loop and 2 otherwise; t = 2 in a loop gives 0, the first
    // pose. Infinity was already turned into 0 above, not into the end.
    t = s->wrap == WrapMode::Loop && length > 0 ? std::fmod(t, length) : std::min(t, length);
    pose(clip, t);
    return true;
}

void Animation::on_event(std::string name, AnimEventHandler handler) {
    handlers_[std::move(name)].push_back(std::move(handler));
}

void Animation::advance(double dt) {
    if (!playing_) return;
    // Clips are only ever added or replaced in place, so the one play() found stays where it was.
    const ClipState* s = &clips_[current_index_];
    // Held here: a handler may add clips and move the states.
    std::shared_ptr<const AnimationClip> clip = s->clip;
    double length = clip->length;
    double step = fresh_ ? 0.0 : dt * speed_;
    fresh_ = false;
    double t = time_ + (std::isfinite(step) && step > 0 ? step : 0.0);
    const bool posed = seen_only_below.empty() || Engine::get().frames_drawn() || !only_seen(clip);

    // A loop without length is handled as a once clip, since the wrapping below divides by the
    // length.
    if (s->wrap == WrapMode::Once || length <= 0) {
        bool ended = t + kTimeTolerance >= length;
        if (ended) t = length;
        // Stored before the events fire, so handlers read the new time and a play() in one of them
        // is not overwritten.
        time_ = t;
        if (posed) pose(clip, t);
        // After false nothing may be written: the clip was restarted or stopped, or this component
        // no longer exists.
        if (fire_until(*clip, t + kTimeTolerance) && ended) playing_ = false;
        return;
    }

    // For a 2 s loop, t = 5 gives 2 wraps and 1 s into the pass. A t of 1.9999999 counts as one
    // wrap and leaves a tiny negative rest, which max() lifts to 0.
    double wraps = std::floor((t + kTimeTolerance) / length);
    double final_t = std::max(0.0, t - wraps * length);
    time_ = final_t;
    if (posed) pose(clip, final_t);
    int passes = static_cast<int>(std::min(wraps, static_cast<double>(kMaxPassesPerFrame)));
    for (int i = 0; i < passes; i++) {
        if (!fire_until(*clip, length + kTimeTolerance)) return;
        // The first round finishes the pass already begun; later ones start again from the first
        // event.
        next_event_ = 0;
    }
    fire_until(*clip, final_t + kTimeTolerance);
}

bool Animation::fire_until(const AnimationClip& clip, double until) {
    if (next_event_ >= clip.events.size() || clip.events[next_event_].time > until) return true;
    std::shared_ptr<bool> alive = alive_;
    uint64_t serial = serial_;
    while (next_event_ < clip.events.size() && clip.events[next_event_].time <= until) {
        // Moved on before the call, so that a play() in the handler can set it to 0 and have that
        // stay.
        const AnimEvent& event = clip.events[next_event_++];
        dispatch(event, clip);
        // alive_ is tested first because serial_ belongs to the component that may be gone.
        if (!*alive || serial != serial_) return false;
    }
    return true;
}

// Playing or stopping a clip in a handler does not cut this event short: the other receivers still
// get it, and only later events are dropped.
void Animation::dispatch(const AnimEvent& event, const AnimationClip& clip) {
    std::shared_ptr<bool> alive = alive_;
    bool handled = false;
    if (auto it = handlers_.find(event.name); it != handlers_.end()) {
        // A handler may register more handlers; run the ones present now.
        std::vector<AnimEventHandler> run = it->second;
        for (auto& h : run) {
            h(event);
            handled = true;
            if (!*alive) return;
        }
    }
    GameObject& object = game_object();
    // Counted by index with the size read anew, because a component's handler may change the list.
    for (size_t i = 0; i < object.components().size(); i++) {
        Component* c = object.components()[i].get();
        if (c->destroyed()) continue;
        if (auto* a = dynamic_cast<Animatable*>(c); a && a->on_anim_event(event)) handled = true;
        if (!*alive) return;
    }
    if (!handled)
        warn_once("event " + event.name, "Animation event \"" + event.name + "\" of clip \"" +
                                             clip.name + "\" on \"" + object.name() +
                                             "\" has no handler");
}

void Animation::pose(const std::shared_ptr<const AnimationClip>& clip, double t) {
    apply_clip_pose(
        game_object(), clip, t,
        [&](const AnimTrack& track, std::string_view problem) {
            // The line breaks keep path and property apart, so "a" with "bc" and "ab" with "c" are
            // warned about separately.
            warn_once("track " + clip->name + "\n" + track.path + "\n" + track.property,
                      "Animation clip \"" + clip->name + "\" on \"" + game_object().name() +
                          "\": track \"" + track.path + "\" " + track.property + ": " +
                          std::string(problem));
        },
        binding_);
}

// The answer is kept per clip, so a changed seen_only_below counts once a different clip is asked
// about. Holding the clip also keeps its address from being reused by another.
bool Animation::only_seen(const std::shared_ptr<const AnimationClip>& clip) {
    if (clip != only_seen_clip_) {
        only_seen_clip_ = clip;
        const std::string& below = seen_only_below;
        only_seen_ = std::all_of(clip->tracks.begin(), clip->tracks.end(), [&](const AnimTrack& t) {
            // For "body" this accepts "body" and "body/arm" but not "bodyguard".
            return t.path.starts_with(below) &&
                   (t.path.size() == below.size() || t.path[below.size()] == '/');
        });
    }
    return only_seen_;
}

void Animation::warn_once(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) log::warning(text);
}

}  // namespace hw
