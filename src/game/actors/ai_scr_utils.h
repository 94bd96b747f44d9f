#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class ai_scr;

// Flies a launched shopper along its arc: a parabola over the straight line from where it was
// hit to where it lands, peaking half way, tumbling or facing the way it flies; then lands it
// with a lying clip and starts its brain's stun.
class ai_scr_utils : public hw::ComponentOf<ai_scr_utils> {
public:
    // The vertical pull the arc's duration follows (units per second squared).
    static constexpr float gravity = 9.81f;

    ai_scr* ai_scr_ = nullptr;
    float minRotationSpeed = 180;
    float maxRotationSpeed = 720;
    bool _isRotatingFlyOff = false;
    glm::vec3 _rotationAxis{0.0f, 1.0f, 0.0f};
    float _rotationSpeed = 0;
    glm::vec3 _finalForward{0.0f, 0.0f, 1.0f};
    float _flyOffElapsed = 0;
    float _flyOffDuration = 0;
    float _flyOffMaxHeight = 0;

    void InitFlyOff(float flyOffMaxHeight, bool rotating);
    void AnimateFlyOff();

private:
    void Land();
    void FaceFinalForward();
};
