#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/mapgen/store_map.h"

namespace hw {
class GameObject;
}
class humanoid;
class mapControl;
class GameController;

// A rival shopper's brain: picks a roll, a random empty place or a random cashier, walks there
// along a greedy best-first path over the store grid, collects or banks on arrival and punches
// whoever comes close. Three hits within maxTime seconds launch it (ai_scr_utils animates the
// flight); after landing it lies stunned, then shops again.
class ai_scr : public hw::ComponentOf<ai_scr> {
public:
    static constexpr float EPSILON_TILE_DISTANCE = 0.08f;
    static constexpr float EPSILON_PATH_DISTANCE = 1.2f;
    static constexpr float START_PICKUP_DELAY = 0.5f;
    static constexpr float START_PICKUP_DELAY_WANDER = 3.0f;

    // An open-list entry: a cell as (x, 0, z) and its straight-line distance to the goal cell.
    struct VecDistPair {
        glm::vec3 pos;
        float distance;
    };

    // What a search did, for the caller's logging and for brains that share it.
    enum class search_result { found, not_found, stuck };

    bool canFlyOff = false;
    int maxPunches = 3;
    float maxTime = 4;
    humanoid* _humanoid = nullptr;
    mapControl* _mapControl = nullptr;
    GameController* _gameController = nullptr;
    std::vector<glm::vec3> _movePath;
    glm::vec3 _goal{0.0f};
    hw::GameObject* _toiletPaperObject = nullptr;
    // A roll taken and freed may leave its address to a new one: the pointer alone cannot tell.
    std::weak_ptr<const void> _toiletPaperLife;
    bool _isWanderingAimlessly = true;
    float _timeToPickup = 0;
    float _timeToMoveAgain = 0;
    int _punchCheckCounter = 0;
    std::vector<double> _punchTimestamps;
    bool _isFlyingOff = false;
    glm::vec3 _flyOffStartPos{0.0f};
    glm::vec3 _flyOffEndPos{0.0f};
    bool _isStunned = false;
    float _stunTimer = 0;
    float _stunDuration = 0;

    void start() override;
    void fixed_update() override;

    void GoToToiletPaper();
    void GoToCashier();
    void GeneratePathTo(glm::vec3 destination);

    // Hits and the launch.
    void CheckShouldFlyOff(glm::vec3 source);
    void StartFlyOff(glm::vec3 punchSource);
    static float CalculateFlyOffDistance(float height);
    void StartStun();
    void HandleStun();

    // The grid search, shared with other brains. `path` is replaced by the waypoints from the
    // cell after `start_cell` to a walkable cell within 1.05 of destination; it is left empty
    // when there is none. Only `path`'s own storage is allocated, and only while it grows.
    static search_result FindPath(const StoreMap& map, glm::ivec2 start_cell, glm::vec3 destination,
                                  std::vector<glm::vec3>& path);
    // The cell a position stands on: (x + 0.5, z + 0.5), truncated.
    static glm::ivec2 CellOf(glm::vec3 position);
    // origin when walkable, else the nearest walkable cell by breadth-first search, or (-1, -1).
    static glm::ivec2 FindNearestWalkableTile(const StoreMap& map, glm::ivec2 origin);
    static bool IsInBounds(int x, int z) {
        return x >= 0 && z >= 0 && x < StoreMap::map_w && z < StoreMap::map_w;
    }
    static bool IsWalkable(const StoreMap& map, int x, int z);

private:
    void HandlePunchLogic();
    void UpdatePickupAndMovementTimers();
    void FollowPath();
    void NextGoal();
    bool TargetStillThere() const;
};
