/*
 * Carries a launched character to its landing point over a fixed time, then hands it to the stun.
 * InitFlyOff reads both end points from ai_scr_, so they have to be stored there first.
 * AnimateFlyOff places the body from the elapsed fraction of the flight, not from a velocity,
 * until Land snaps it to the end and resets the flight state.
 */
#include "game/actors/ai_scr_utils.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"
#include "game/actors/ai_scr.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"

void ai_scr_utils::InitFlyOff(float flyOffMaxHeight, bool rotating) {
    _flyOffMaxHeight = flyOffMaxHeight;
    _flyOffElapsed = 0;
    // Rising to the peak takes sqrt(2h/g) and falling takes as long: a height of 2 gives about
    // 1.28 s. A height of 0 lands on the first AnimateFlyOff call.
    _flyOffDuration = 2.0f * std::sqrt(2.0f * flyOffMaxHeight / gravity);
    if (!ai_scr_) return;
    const glm::vec3 f(ai_scr_->_flyOffEndPos.x - ai_scr_->_flyOffStartPos.x, 0.0f,
                      ai_scr_->_flyOffEndPos.z - ai_scr_->_flyOffStartPos.z);
    _isRotatingFlyOff = rotating;
    // With under 0.1 units of level travel there is no dependable direction, so _finalForward
    // keeps its earlier value.
    if (glm::dot(f, f) > 0.01f) {
        _finalForward = glm::normalize(f);
        if (!rotating) FaceFinalForward();
    }
    if (rotating) {
        _rotationAxis = hw::Random::OnUnitSphere();
        _rotationSpeed = hw::Random::Range(minRotationSpeed, maxRotationSpeed);
    }
}

void ai_scr_utils::FaceFinalForward() {
    game_object().look_at(game_object().position() + _finalForward);
}

void ai_scr_utils::AnimateFlyOff() {
    if (!ai_scr_) return;
    const float dt = static_cast<float>(hw::Time::delta_time());
    _flyOffElapsed += dt;
    const float t =
        _flyOffDuration > 0 ? std::clamp(_flyOffElapsed / _flyOffDuration, 0.0f, 1.0f) : 1.0f;
    const glm::vec3 start = ai_scr_->_flyOffStartPos;
    const glm::vec3 end = ai_scr_->_flyOffEndPos;
    // The lift is 0 at both ends; with a height of 2, t = 0.25 adds 1.5.
    game_object().set_position(start + t * (end - start) +
                               glm::vec3(0.0f, 4.0f * _flyOffMaxHeight * t * (1.0f - t), 0.0f));
    if (_isRotatingFlyOff)
        game_object().rotate(_rotationAxis, _rotationSpeed * dt, hw::Space::World);
    if (_flyOffElapsed >= _flyOffDuration) Land();
}

void ai_scr_utils::Land() {
    game_object().set_position(ai_scr_->_flyOffEndPos);
    if (_isRotatingFlyOff) FaceFinalForward();
    humanoid* body = ai_scr_->_humanoid;
    if (body) body->flying_in_arc = false;
    ai_scr_->_isFlyingOff = false;
    const bool lies_still = hw::Random::Value() < 0.9f;
    const bool second = hw::Random::Value() < 0.5f;
    const char* clip = lies_still ? (second ? "dead-up" : "dead") : (second ? "spaz-up" : "spaz");
    if (hw::Animation* anm = body ? body->anm : nullptr; anm && anm->has_clip(clip)) {
        anm->set_wrap_mode(clip, hw::WrapMode::Loop);
        anm->play(clip);
    }
    ai_scr_->_isStunned = true;
    ai_scr_->_stunTimer = ai_scr_->_stunDuration = hw::Random::Range(2.0f, 5.0f);
    if (GameController* gc = GameController::Instance) gc->play_stats.stuns++;
    // With the duration back at 0, another AnimateFlyOff call would land and stun again, so a new
    // flight has to go through InitFlyOff.
    _flyOffElapsed = _flyOffDuration = _flyOffMaxHeight = 0;
    _isRotatingFlyOff = false;
}
