#include "game/actors/ai_scr.h"

#include "engine/core/time.h"

void ai_scr::CheckShouldFlyOff(glm::vec3) {
    if (!canFlyOff) return;
    const double now = hw::Time::time();
    _punchTimestamps.push_back(now);
    while (!_punchTimestamps.empty() && now - _punchTimestamps.front() > maxTime)
        _punchTimestamps.erase(_punchTimestamps.begin());
}
