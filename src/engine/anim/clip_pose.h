#pragma once
#include <functional>
#include <string_view>

#include "engine/anim/animation_clip.h"

namespace hw {

class GameObject;

// Called for a track whose object or property cannot be found; the track is skipped.
using TrackProblem = std::function<void(const AnimTrack& track, std::string_view problem)>;

// Writes every track of the clip at time t onto root and its descendants: the transform and
// active flag directly, other properties through the target's Animatable components.
// Transform channels a clip leaves out keep their current values.
void apply_clip_pose(GameObject& root, const AnimationClip& clip, double t,
                     const TrackProblem& problem);

}  // namespace hw
