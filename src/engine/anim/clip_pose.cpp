/*
 * Poses an object tree from a clip at a given time. Track targets are looked up once into a
 * binding, which is rebuilt when the clip, root or tree version changes. Each call then samples
 * the tracks: built-in channels gather in one scratch pose per object, while component properties
 * are written at once. The gathered transforms are applied next, then components are told of their
 * new values, and activation changes come last.
 */
#include "engine/anim/clip_pose.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/core/game_object.h"

namespace hw {
namespace {

// The channels of one transform vector that the clip sets.
struct Channels {
    // A value counts only if its mask bit is set, which tells a channel keyed to 0 from one with
    // no track. The fourth slot is for a quaternion's w; over() uses the first three.
    float value[4] = {0, 0, 0, 0};
    unsigned mask = 0;

    void set(int i, float v) {
        value[i] = v;
        mask |= 1u << i;
    }
    glm::vec3 over(glm::vec3 base) const {
        for (int i = 0; i < 3; i++)
            if (mask & (1u << i)) base[i] = value[i];
        return base;
    }
};

struct TargetPose {
    Channels position, euler, quaternion, scale;
    // -1 means no track sets the flag, so the object's active state is left alone; otherwise 0 or
    // 1.
    int active = -1;
};

void bind(GameObject& root, const std::shared_ptr<const AnimationClip>& clip,
          ClipBinding& binding) {
    // Holding the shared pointer keeps the clip alive, so a new clip cannot take its address and
    // pass for the bound one in the later comparison.
    binding.clip = clip;
    binding.root = &root;
    binding.tree_version = root.tree_version();
    binding.tracks.clear();
    binding.transformed.clear();
    for (const AnimTrack& track : clip->tracks) {
        // Added before any check, so entry i of the binding belongs to track i of the clip even
        // when nothing was found for it.
        ClipBinding::Track& bound = binding.tracks.emplace_back();
        bound.target = track.path.empty() ? &root : root.find(track.path);
        bound.property = classify_property(track.property);
        if (!bound.target || bound.property.kind == BuiltinProperty::None) continue;
        auto& seen = binding.transformed;
        // The search gives the target's index, or the list's size when it is new, which is the
        // index it gets when pushed below. Tracks on A, B and A again get poses 0, 1 and 0.
        bound.pose =
            static_cast<size_t>(std::find(seen.begin(), seen.end(), bound.target) - seen.begin());
        if (bound.pose == seen.size()) seen.push_back(bound.target);
    }
}

bool write_component_property(GameObject& target, const std::string& property, float value,
                              std::vector<Animatable*>& written) {
    for (auto& c : target.components()) {
        if (c->destroyed()) continue;
        auto* a = dynamic_cast<Animatable*>(c.get());
        if (!a) continue;
        // The first live component that knows the property takes the value; later ones are not
        // asked. It is listed once however many of its properties are written, so its hook runs
        // once per pose.
        if (float* f = a->anim_property(property)) {
            *f = value;
            if (std::find(written.begin(), written.end(), a) == written.end()) written.push_back(a);
            return true;
        }
    }
    return false;
}

void apply_transform(GameObject& o, const TargetPose& p) {
    if (p.position.mask) o.set_local_position(p.position.over(o.local_position()));
    if (p.euler.mask) {
        // With all three angles keyed (mask 7) the current rotation is not needed; otherwise the
        // unkeyed angles are taken from it.
        glm::vec3 base = p.euler.mask == 7u ? glm::vec3(0) : to_euler_degrees(o.local_rotation());
        o.set_local_euler(p.euler.over(base));
    }
    // Comes after the Euler angles, so it starts from the rotation they set and replaces the
    // components it has keys for. Halfway values such as z 0.5 and w 0.5 have length 0.707 and are
    // scaled to 0.707 each.
    if (p.quaternion.mask) {
        glm::quat q = o.local_rotation();
        const Channels& c = p.quaternion;
        if (c.mask & 1u) q.x = c.value[0];
        if (c.mask & 2u) q.y = c.value[1];
        if (c.mask & 4u) q.z = c.value[2];
        if (c.mask & 8u) q.w = c.value[3];
        float len = glm::length(q);
        // Keys interpolated channel by channel are normalised; a zero quaternion is no rotation.
        if (len > 1e-6f) o.set_local_rotation(q / len);
    }
    if (p.scale.mask) o.set_local_scale(p.scale.over(o.local_scale()));
}

}  // namespace

void apply_clip_pose(GameObject& root, const std::shared_ptr<const AnimationClip>& clip, double t,
                     const TrackProblem& problem, ClipBinding& binding) {
    if (binding.clip != clip || binding.root != &root ||
        binding.tree_version != root.tree_version())
        bind(root, clip, binding);
    // Nothing below calls out before the poses are written, so one scratch list serves all.
    thread_local std::vector<TargetPose> poses;
    // Resets each entry, so nothing from the last pose shows through, while the list's memory is
    // reused from call to call.
    poses.assign(binding.transformed.size(), TargetPose{});
    std::vector<Animatable*> written;
    float time = static_cast<float>(t);
    for (size_t i = 0; i < clip->tracks.size(); i++) {
        const AnimTrack& track = clip->tracks[i];
        const ClipBinding::Track& bound = binding.tracks[i];
        if (!bound.target) {
            problem(track, "no object at this path");
            continue;
        }
        const PropertyName p = bound.property;
        switch (p.kind) {
            case BuiltinProperty::Position:
                poses[bound.pose].position.set(p.component, track.evaluate(time));
                break;
            case BuiltinProperty::Rotation:
                poses[bound.pose].euler.set(p.component, track.evaluate(time));
                break;
            case BuiltinProperty::Quaternion:
                poses[bound.pose].quaternion.set(p.component, track.evaluate(time));
                break;
            case BuiltinProperty::Scale:
                poses[bound.pose].scale.set(p.component, track.evaluate(time));
                break;
            case BuiltinProperty::Active:
                // On/off never blends: each key holds until the next.
                poses[bound.pose].active = track.held_value(time) > 0.5f;
                break;
            case BuiltinProperty::None:
                if (!write_component_property(*bound.target, track.property, track.evaluate(time),
                                              written))
                    problem(track, "no component of this object has the property");
                break;
        }
    }
    // Pairs are copied out because switching must wait until after the component hooks, when the
    // scratch list may hold another pose.
    std::vector<std::pair<GameObject*, bool>> activations;
    for (size_t i = 0; i < poses.size(); i++) {
        apply_transform(*binding.transformed[i], poses[i]);
        if (poses[i].active >= 0) activations.emplace_back(binding.transformed[i], poses[i].active);
    }
    // The hooks may pose again, rebinding and reusing the scratch list: all is copied out now.
    for (Animatable* a : written) a->on_anim_properties_written();
    // Activation runs other components' hooks, so it comes after every value is in place.
    for (auto [object, on] : activations) object->set_active(on);
}

}  // namespace hw
