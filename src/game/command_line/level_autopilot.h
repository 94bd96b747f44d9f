#pragma once
#include "engine/core/component.h"

// --autopilot: presses the buttons a player presses to go on (the intro screens, the skip
// offer, next or retry) and gives the player a brain that plays the level. After the level
// named by --until-level (or the first) it ends the run once the tally is saved.
class LevelAutopilot : public hw::ComponentOf<LevelAutopilot> {
public:
    void update() override;

private:
    static constexpr double kLingerSeconds = 3.0;
    double ended_at_ = -1;
    bool gave_player_a_brain_ = false;
};
