#pragma once
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/mapgen/grid2d.h"

class humanoid;

// The big boss's brain: walks a greedy best-first path toward the player, recomputed every
// recalcPathInterval, and grabs the player within grabRange with no tall wall between. A grab
// that still holds after the grace period devours the player (the level ends as failed); a
// player ramming at that moment escapes.
class ai_scr_boss : public hw::ComponentOf<ai_scr_boss> {
public:
    struct Node {
        glm::ivec2 pos;
        float distanceToGoal;
    };
    static constexpr std::array<glm::ivec2, 4> Directions = {glm::ivec2{1, 0}, glm::ivec2{-1, 0},
                                                             glm::ivec2{0, 1}, glm::ivec2{0, -1}};

    float recalcPathInterval = 0.5f;
    float smoothingSpeed = 5;
    float grabRange = 1.5f;
    std::string boss_walk_anm, boss_idle_anm, boss_grab_anm, boss_devour_anm;
    std::string boss_stomp_sfx, boss_grab_sfx, boss_devour_sfx;
    float boss_grab_grace_period = 0.4f;

    hw::GameObject* _playerTransform = nullptr;
    glm::vec3 _goal{0.0f};
    float _timeToRecalculatePath = 0;
    std::vector<glm::vec3> _movePath;
    glm::vec2 _currentInput{0.0f};
    bool _isGrabbing = false;
    bool _isMovementStopped = false;
    // Grabs started this level, for the run report.
    int grabs = 0;

    void start() override;
    void fixed_update() override;

    void GoToPlayer();
    void GeneratePathTo(glm::vec3 goalPosition);
    void MoveAlongPath();
    void FacePlayer();
    bool HasLineOfSightToPlayer() const;
    bool HasTallWallBetween(glm::vec3 start, glm::vec3 end) const;
    // The store grid the boss walks on; none outside a level scene.
    static const MapGrid* Map();
    static bool IsWalkable(int x, int z);
    static glm::ivec2 EnsureStartTileIsWalkable(int x, int z, int mapSize, int searchMaxDistance);

private:
    hw::Routine GrabSequence();
    void ExploreNeighbor(int nx, int nz, Grid2D<uint8_t>& visited, std::vector<Node>& toConsider,
                         int goalX, int goalZ, glm::ivec2 fromSquare, Grid2D<glm::ivec2>& from);
    static std::optional<glm::ivec2> PopFromConsiderList(std::vector<Node>& toConsider);
    humanoid* Body() const;
    humanoid* Player() const;
};
