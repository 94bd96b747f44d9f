#include "engine/anim/clip_pose.h"

#include <algorithm>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/core/game_object.h"

namespace hw {
namespace {

// The channels of one transform vector that the clip sets.
struct Channels {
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
    GameObject* object = nullptr;
    Channels position, euler, quaternion, scale;
    int active = -1;
};

TargetPose& pose_for(std::vector<TargetPose>& poses, GameObject* object) {
    for (TargetPose& p : poses)
        if (p.object == object) return p;
    poses.push_back({});
    poses.back().object = object;
    return poses.back();
}

bool write_component_property(GameObject& target, const std::string& property, float value,
                              std::vector<Animatable*>& written) {
    for (auto& c : target.components()) {
        if (c->destroyed()) continue;
        auto* a = dynamic_cast<Animatable*>(c.get());
        if (!a) continue;
        if (float* f = a->anim_property(property)) {
            *f = value;
            if (std::find(written.begin(), written.end(), a) == written.end()) written.push_back(a);
            return true;
        }
    }
    return false;
}

void apply_transform(TargetPose& p) {
    GameObject& o = *p.object;
    if (p.position.mask) o.set_local_position(p.position.over(o.local_position()));
    if (p.euler.mask) {
        glm::vec3 base = p.euler.mask == 7u ? glm::vec3(0) : to_euler_degrees(o.local_rotation());
        o.set_local_euler(p.euler.over(base));
    }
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

void apply_clip_pose(GameObject& root, const AnimationClip& clip, double t,
                     const TrackProblem& problem) {
    std::vector<TargetPose> poses;
    poses.reserve(clip.tracks.size());
    std::vector<Animatable*> written;
    float time = static_cast<float>(t);
    for (const AnimTrack& track : clip.tracks) {
        GameObject* target = track.path.empty() ? &root : root.find(track.path);
        if (!target) {
            problem(track, "no object at this path");
            continue;
        }
        float v = track.evaluate(time);
        PropertyName p = classify_property(track.property);
        switch (p.kind) {
            case BuiltinProperty::Position:
                pose_for(poses, target).position.set(p.component, v);
                break;
            case BuiltinProperty::Rotation:
                pose_for(poses, target).euler.set(p.component, v);
                break;
            case BuiltinProperty::Quaternion:
                pose_for(poses, target).quaternion.set(p.component, v);
                break;
            case BuiltinProperty::Scale:
                pose_for(poses, target).scale.set(p.component, v);
                break;
            case BuiltinProperty::Active:
                // On/off never blends: each key holds until the next.
                pose_for(poses, target).active = track.held_value(time) > 0.5f;
                break;
            case BuiltinProperty::None:
                if (!write_component_property(*target, track.property, v, written))
                    problem(track, "no component of this object has the property");
                break;
        }
    }
    for (TargetPose& p : poses) apply_transform(p);
    for (Animatable* a : written) a->on_anim_properties_written();
    // Activation runs other components' hooks, so it comes after every value is in place.
    for (TargetPose& p : poses)
        if (p.active >= 0) p.object->set_active(p.active == 1);
}

}  // namespace hw
