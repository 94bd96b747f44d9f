#pragma once
#include "engine/anim/animatable.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/time.h"

// Sits on the camera rig: pans the camera slowly along the start row, so the player sees the
// line-up of shoppers before the store opens.
class anm_commands_2 : public hw::ComponentOf<anm_commands_2>,
                       public hw::Animatable,
                       public hw::HasInstance<anm_commands_2> {
public:
    bool pan = false;
    hw::Stopwatch stopwatch;
    bool do_debug = false;
    float pantime_ms = 1600;

    void PanOverPlayers();
    void fixed_update() override;

    float* anim_property(std::string_view) override { return nullptr; }
    bool on_anim_event(const hw::AnimEvent& event) override;
};
