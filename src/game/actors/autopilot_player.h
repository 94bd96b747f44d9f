#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace hw {
class GameObject;
}
class humanoid;
class mapControl;
class GameController;
class ai_scr_boss;

// The player's brain under --autopilot, playing to pass the level as a good player would: the
// nearest roll by the floor's shortest path, the nearest cashier once the cart is full (or when
// the store is about to close), punches at shoppers within reach who carry packs, rolls thrown
// at loaded shoppers in clear view, and cart rams down long straight aisles. On a boss level it
// keeps clear of the big boss, runs when it comes close (for a few seconds at a time, so that a
// corner does not trap it) and rams out of its grab. With a full
// cart banked beyond the requirement the level is won: it steps away from the cashiers and leaves
// the rest of the store to the shoppers. It works through
// the player's own body and rules (reach 1.5, banking near a cashier), writing the steering in
// the frame step after the level controller's input reading.
class AutopilotPlayer : public hw::ComponentOf<AutopilotPlayer> {
public:
    // Seconds the store stays open once it is running.
    static constexpr double kStoreSeconds = 75.0;

    void start() override;
    void update() override;

private:
    enum class errand { none, roll, cashier, flee };
    static constexpr int kCells = 30 * 30;

    void Plan();
    // Picks a roll, a cashier or a place out of the way over the last flood; false when none.
    bool PlanErrand();
    // The banked rolls and the cart together are still below the level's requirement.
    bool ShortOfRequired() const;
    // A full cart banked beyond the requirement: the level is won, the rest is the shoppers'.
    bool Retired() const;
    // The big boss once it walks the store, or nothing.
    humanoid* ActiveBoss();
    // Plans a run to the reachable cell farthest from the boss within a short walk.
    void PlanEscape(glm::vec3 boss);
    // Shortest walking distances (in cells) from the player's cell to every cell, keeping out of
    // the cells within `berth` of `avoid` (none when berth is 0).
    void FloodFromPlayer(glm::vec3 avoid, float berth);
    // The reachable free cell within reach of target that is nearest to walk to, or -1.
    int NearestCellBy(glm::vec3 target, float reach) const;
    void PathTo(int cell);
    void Steer();
    void Fight();
    bool AimAndThrow();
    bool ClearLine(glm::vec3 from, glm::vec3 to) const;
    void TryRam();
    void SetInput(float h, float v);

    humanoid* body_ = nullptr;
    mapControl* map_ = nullptr;
    GameController* gc_ = nullptr;
    // The shoppers it may rob, fixed once the level's characters exist.
    std::vector<humanoid*> shoppers_;
    humanoid* boss_ = nullptr;
    ai_scr_boss* boss_brain_ = nullptr;
    bool looked_for_boss_ = false;
    double fleeing_since_ = -1;
    double bold_until_ = 0;
    errand errand_ = errand::none;
    hw::GameObject* roll_ = nullptr;
    // A roll taken and freed may leave its address to a new one: the pointer alone cannot tell.
    std::weak_ptr<const void> roll_life_;
    std::vector<glm::vec3> path_;
    std::array<int, kCells> dist_{};
    std::array<int, kCells> parent_{};
    int start_cell_ = -1;
    double running_since_ = -1;
    double next_plan_at_ = 0;
    double next_punch_at_ = 0;
    double next_throw_at_ = 0;
    double next_ram_at_ = 0;
    humanoid* aim_at_ = nullptr;
    glm::vec3 last_pos_{0.0f};
    double still_since_ = 0;
    double sidestep_until_ = 0;
    glm::vec3 sidestep_{0.0f};
};
