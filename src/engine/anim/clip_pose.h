#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace hw {

class GameObject;

// Called for a track whose object or property cannot be found; the track is skipped.
using TrackProblem = std::function<void(const AnimTrack& track, std::string_view problem)>;

// Where a clip's tracks land under one root: the object of each track's path and the built-in
// property it names, found once and kept while the root's tree stays as it was. Looking them up
// by name for every track of every animation in every frame was most of the time posing took.
struct ClipBinding {
    std::shared_ptr<const AnimationClip> clip;
    const GameObject* root = nullptr;
    uint64_t tree_version = 0;
    struct Track {
        GameObject* target = nullptr;  // none at the track's path
        PropertyName property;
        size_t pose = 0;  // which of the transforms below it writes
    };
    std::vector<Track> tracks;
    std::vector<GameObject*> transformed;  // each target once, in the order first met
};

// Writes every track of the clip at time t onto root and its descendants: the transform and
// active flag directly, other properties through the target's Animatable components.
// Transform channels a clip leaves out keep their current values. `binding` is brought up to
// date for this clip and root first.
void apply_clip_pose(GameObject& root, const std::shared_ptr<const AnimationClip>& clip, double t,
                     const TrackProblem& problem, ClipBinding& binding);

}  // namespace hw
