#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.h"

class humanoid;

// A minion's brain: short straight runs of 1 to 4 cells in a free grid direction, and (when its
// template says so) a punch at any shopper or the player who comes within reach.
class ai_scr_minion : public hw::ComponentOf<ai_scr_minion> {
public:
    static constexpr std::array<glm::ivec2, 4> Directions2D = {glm::ivec2{1, 0}, glm::ivec2{-1, 0},
                                                               glm::ivec2{0, 1}, glm::ivec2{0, -1}};
    static constexpr float punch_reach = 2.5f;

    bool punch_nearby = false;
    float smoothingSpeed = 5;
    glm::vec3 _currentDirection{0.0f};
    float _distanceToTravel = 0;
    glm::vec3 _startPosition{0.0f};
    glm::vec2 _blendedInput{0.0f};
    humanoid* _hm = nullptr;
    int _punchCheckCounter = 0;
    // Punches thrown this level and those that hit someone, for the run report.
    int punches_thrown = 0;
    int punches_landed = 0;

    void start() override;
    void fixed_update() override;

    void PickNewWalk();
    static bool IsLineClear(int startX, int startZ, glm::ivec2 direction, int dist);
    static bool IsWithinMap(int x, int z);
    static bool IsWalkableTile(int x, int z);
    void HandlePunchLogic();
};
