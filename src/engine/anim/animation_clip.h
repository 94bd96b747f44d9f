#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class WrapMode { Once, Loop };

// How a key's value runs on to the next key: straight line, held until the next key, or eased in
// and out (smoothstep).
enum class Interpolation { Linear, Step, Smooth };

struct Keyframe {
    float time = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Linear;
};

// One animated float of one object. `path` is relative to the animated object ("" for itself,
// "human/body" for a grandchild); `property` is a built-in name (position.x/y/z, rotation.x/y/z
// as Euler degrees, quaternion.x/y/z/w, scale.x/y/z, and active, which holds each key until the
// next and is on above 0.5) or a name a component exposes through Animatable (animatable.h).
struct AnimTrack {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // ordered by time

    // The value at time t: the first key's value before it, the last key's value from it on.
    float evaluate(float t) const;
    // The value of the last key at or before t (the first key's before it): on/off tracks.
    float held_value(float t) const;
    void add_key(float time, float value, Interpolation interpolation = Interpolation::Linear);
};

// A timed call into the animated object's handlers with optional arguments.
struct AnimEvent {
    float time = 0;
    std::string name;
    std::string text;
    float number = 0;
};

// A named clip: property tracks and events over `length` seconds. Built by the clip parser or in
// code; shared read-only between the Animation components that hold it.
struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // ordered by time; equal times keep the order they were added

    // The track for this path and property, created empty when missing.
    AnimTrack& track(std::string_view path, std::string_view property);
    const AnimTrack* find_track(std::string_view path, std::string_view property) const;
    void add_event(AnimEvent event);
    // Length from the last key or event, for clips built without an explicit length.
    float content_end() const;
};

// Built-in property names and their component index (x 0, y 1, z 2, w 3).
enum class BuiltinProperty { None, Position, Rotation, Quaternion, Scale, Active };
struct PropertyName {
    BuiltinProperty kind = BuiltinProperty::None;
    int component = 0;
};
PropertyName classify_property(std::string_view property);
// True for "position.w" and the like: a built-in group with a component it does not have.
bool is_malformed_builtin(std::string_view property);

}  // namespace hw
