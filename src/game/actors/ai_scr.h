#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"

// A rival shopper's brain. For now it keeps the record of recent hits that decides when a
// beaten shopper is launched; the shopping decisions and the launch itself join it later.
class ai_scr : public hw::ComponentOf<ai_scr> {
public:
    bool canFlyOff = false;
    int maxPunches = 3;
    float maxTime = 4;
    std::vector<double> _punchTimestamps;

    // Records a hit from source.
    void CheckShouldFlyOff(glm::vec3 source);
};
