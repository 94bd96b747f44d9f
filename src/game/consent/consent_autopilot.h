#pragma once
#include "engine/core/component.h"

// --autopilot: answers the age question with YES and accepts the terms notice by pressing their
// buttons, so headless runs pass through the consent screens. Other popups are left alone.
class ConsentAutopilot : public hw::ComponentOf<ConsentAutopilot> {
public:
    void update() override;
};
