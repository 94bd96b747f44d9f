#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace hw {
class GameObject;
class Image;
}  // namespace hw

// Sits on the HUD canvas: the canvas clips call its operations as events and animate
// tally_points_t, which drives the level-end tally (the rising roll pillar, the result texts
// and the saved progress).
class anm_commands : public hw::ComponentOf<anm_commands>,
                     public hw::Animatable,
                     public hw::HasInstance<anm_commands> {
public:
    bool spin_cam = false;
    float tally_points_t = 0;
    glm::vec3 focal{0.0f};
    hw::Image* roll_counter_fill = nullptr;
    hw::Image* roll_required_line = nullptr;
    // The sparks beside the pillar: emitting while the group is shown.
    hw::GameObject* particles_roll_tally = nullptr;
    bool yellow_text_set = false;

    // Pillar fill heights in the pillar's own units: empty, at the requirement, at the top.
    static constexpr float kFillEmpty = -224.0f;
    static constexpr float kFillRequired = -103.0f;
    static constexpr float kFillTop = -53.0f;
    // Where the fill stands once the tally is complete.
    static float RollCounterFillTarget(int collected, int required);
    // "Your bum will be clean for only 999 years." with the years in the caller's colour.
    static std::string CleanForSentence(int level_number);
    // The degrees the camera circles the store per physics step after the store closes.
    static constexpr float kSpinDegreesPerStep = 0.2f;

    float* anim_property(std::string_view name) override;
    bool on_anim_event(const hw::AnimEvent& event) override;
    void update() override;
    void fixed_update() override;

    void timeup_splash_complete();
    void SfxCoins();
    void SfxClapping();
    void EnableRoundOverButtons();
    void PianoNote();
    void ShowGUIButtons();
    void SetRollCounterFillY(float t);

private:
    hw::Routine VibrateRollPillar();
    void WriteResult();
    bool Failed() const;
    bool Sparking() const;
    void SetSparks(bool on);
};
