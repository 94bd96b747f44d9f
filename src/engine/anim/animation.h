#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_pose.h"
#include "engine/core/component.h"

namespace hw {

class Engine;

// Adds the per-frame sampling of Animations to the engine's after-late hook, once per engine.
// Animations call it themselves when they awake; the engine's hook set-up may call it first to
// fix its place among the other after-late hooks.
void install_animation_hook(Engine& engine);

using AnimEventHandler = std::function<void(const AnimEvent&)>;

// Plays named clips on its object, one at a time. Every frame, after the late steps, each
// playing Animation of the current scene that is active and enabled advances by the frame time
// times its speed, poses its object and fires the events it passed, in time order, each once per
// pass, however many a long frame jumps over. The frame in which play() is called shows the
// clip's first pose and fires its events at time 0. A once clip ends on its last pose (exactly
// the last keys' values) and stops; a loop clip wraps and fires its events again in every pass,
// those at 0 and at the end alike. A frame that would cover more than 100 passes of a loop fires
// the events of 100 of them.
//
// Events go to the handlers registered with on_event for their name and to the Animatable
// components of this object (animatable.h); one that nobody handles is logged once. A handler
// that plays or stops a clip ends the current frame's events.
//
// A template copy keeps the clips, the default clip, the wrap modes, the speed and the part
// that is only seen; handlers
// are not copied (they point into the original), so register them in awake or start.
class Animation : public ComponentOf<Animation> {
public:
    Animation() = default;
    Animation(const Animation& other);
    ~Animation() override;

    // Plays the default clip when the component starts.
    bool play_automatically = true;
    // The child (with all below it) whose poses only change the picture: nothing in play reads
    // where it is. Where nothing is drawn, a clip that moves nothing else keeps its time and
    // fires its events but is not posed. Empty: every clip is posed.
    std::string seen_only_below;

    // Adds a clip under its name, replacing one of the same name.
    void add_clip(std::shared_ptr<const AnimationClip> clip);
    // Adds the clip of this name from the clip library; false (logged there) when missing.
    bool add_clip(std::string_view name);
    bool has_clip(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;
    std::vector<std::string> clip_names() const;
    // Length in seconds; 0 for a clip this component does not hold.
    float clip_length(std::string_view name) const;

    void set_default_clip(std::string name) { default_clip_ = std::move(name); }
    const std::string& default_clip() const { return default_clip_; }

    // Wrap modes start as each clip's own; these override them for this component: the first
    // for every clip it holds now, the second for one clip.
    void set_wrap_mode(WrapMode mode);
    void set_wrap_mode(std::string_view clip, WrapMode mode);
    WrapMode wrap_mode(std::string_view clip) const;

    // Plays the default clip.
    bool play();
    // Plays the clip from its start, also when it is already playing; false (logged once) when
    // this component has no clip of that name.
    bool play(std::string_view name);
    // Stops playing; the object keeps its current pose.
    void stop();
    bool is_playing() const { return playing_; }
    bool is_playing(std::string_view name) const { return playing_ && current_ == name; }
    // The clip playing, or the last one played.
    const std::string& current_clip() const { return current_; }
    // Seconds into the current pass of the current clip.
    double time() const { return time_; }
    float speed() const { return speed_; }
    // Negative and non-finite speeds count as 0.
    void set_speed(float speed);

    // Poses the object from the clip at time t (wrapped for loop clips, clamped to the clip
    // otherwise) without playing it and without events; false when the clip is missing.
    bool sample(std::string_view name, double t);

    // Registers a handler for events of this name; several handlers run in registration order.
    void on_event(std::string name, AnimEventHandler handler);

    void awake() override;
    void start() override;

private:
    friend struct AnimationSampler;

    struct ClipState {
        std::shared_ptr<const AnimationClip> clip;
        WrapMode wrap;
    };

    const ClipState* state(std::string_view name) const;
    void advance(double dt);
    // Fires the current pass's events up to time `until`; false when a handler restarted or
    // stopped playback or removed this component.
    bool fire_until(const AnimationClip& clip, double until);
    void dispatch(const AnimEvent& event, const AnimationClip& clip);
    void pose(const std::shared_ptr<const AnimationClip>& clip, double t);
    // Whether every track of the clip lies on seen_only_below or below it.
    bool only_seen(const std::shared_ptr<const AnimationClip>& clip);
    void warn_once(const std::string& key, const std::string& text);

    std::vector<ClipState> clips_;
    std::string default_clip_;
    float speed_ = 1;

    std::map<std::string, std::vector<AnimEventHandler>, std::less<>> handlers_;
    std::string current_;
    size_t current_index_ = 0;  // of current_ in clips_
    double time_ = 0;
    size_t next_event_ = 0;
    bool playing_ = false;
    bool fresh_ = false;
    uint64_t serial_ = 0;
    std::set<std::string, std::less<>> warned_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ClipBinding binding_;
    std::shared_ptr<const AnimationClip> only_seen_clip_;  // the clip only_seen_ is about
    bool only_seen_ = false;
};

}  // namespace hw
