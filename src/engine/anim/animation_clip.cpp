/*
 * Holds the operations on clip data: inserting keys and events in time order, reading a track at a
 * time, and sorting property names into built-in ones and the rest. The readers find their keys by
 * binary search and nothing here sorts afterwards, so code that fills the vectors directly must
 * keep them ordered.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace hw {

float AnimTrack::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; keys at equal times make a jump that takes the later value.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    // The end tests above put a finite t between the first and last key times, so next has a key
    // before it, and a.time <= t < b.time keeps the divisor below above zero.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (a.interpolation == Interpolation::Step) return a.value;
    // From 10 at 0 s to 20 at 2 s, t = 0.5 gives u = 0.25 and the value 12.5; smooth turns u into
    // 0.15625 and gives 11.5625.
    float u = (t - a.time) / (b.time - a.time);
    if (a.interpolation == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    // This form gives each end key's value exactly.
    return a.value * (1.0f - u) + b.value * u;
}

// Ignores the keys' interpolation. With 0 at 0 s and 1 at 2 s, t = 1.9 reads 0 and t = 2 reads 1.
float AnimTrack::held_value(float t) const {
    if (keys.empty()) return 0;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

void AnimTrack::add_key(float time, float value, Interpolation interpolation) {
    Keyframe k{time, value, interpolation};
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    // A key goes after those of equal time, so two keys at one time jump in the order they were
    // added.
    keys.insert(at, k);
}

// The reference holds until another track is added, which may move the vector.
AnimTrack& AnimationClip::track(std::string_view path, std::string_view property) {
    for (AnimTrack& t : tracks)
        if (t.path == path && t.property == property) return t;
    tracks.push_back(AnimTrack{std::string(path), std::string(property), {}});
    return tracks.back();
}

const AnimTrack* AnimationClip::find_track(std::string_view path, std::string_view property) const {
    for (const AnimTrack& t : tracks)
        if (t.path == path && t.property == property) return &t;
    return nullptr;
}

void AnimationClip::add_event(AnimEvent event) {
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

float AnimationClip::content_end() const {
    float end = 0;
    for (const AnimTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const AnimEvent& e : events) end = std::max(end, e.time);
    return end;
}

namespace {

struct Group {
    std::string_view prefix;
    BuiltinProperty kind;
    std::string_view components;
};

constexpr Group kGroups[] = {
    {"position.", BuiltinProperty::Position, "xyz"},
    {"rotation.", BuiltinProperty::Rotation, "xyz"},
    {"quaternion.", BuiltinProperty::Quaternion, "xyzw"},
    {"scale.", BuiltinProperty::Scale, "xyz"},
};

}  // namespace

PropertyName classify_property(std::string_view property) {
    if (property == "active") return {BuiltinProperty::Active, 0};
    for (const Group& g : kGroups) {
        // Exactly one letter must follow the prefix: "position.y" gives component 1, while
        // "position.xy" is turned down.
        if (property.size() != g.prefix.size() + 1 || !property.starts_with(g.prefix)) continue;
        size_t i = g.components.find(property.back());
        if (i != std::string_view::npos) return {g.kind, static_cast<int>(i)};
    }
    return {};
}

// "position." and "rotation.xx" count as malformed too; "position" without the dot passes as a
// component's own name.
bool is_malformed_builtin(std::string_view property) {
    if (classify_property(property).kind != BuiltinProperty::None) return false;
    for (const Group& g : kGroups)
        if (property.starts_with(g.prefix)) return true;
    return false;
}

}  // namespace hw
