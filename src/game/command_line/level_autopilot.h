#pragma once
#include "engine/core/component.h"

// --autopilot: presses the buttons a player presses to go on and gives the player a brain that
// plays the level. Once the level is over and nothing is left to press, it ends the run.
class LevelAutopilot : public hw::ComponentOf<LevelAutopilot> {
public:
    void update() override;

private:
    static constexpr double kLingerSeconds = 3.0;
    double ended_at_ = -1;
    bool gave_player_a_brain_ = false;
};
