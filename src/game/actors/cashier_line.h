#pragma once
#include <glm/vec3.hpp>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace hw {
class GameObject;
class LineRenderer;
}  // namespace hw
class StoreMap;

// While the player's cart is full: a scrolling line on the floor along the shortest way to the
// nearest cashier, and a circle on that cashier. Off when "draw_line_to_cashier" is 0.
class CashierLine : public hw::ComponentOf<CashierLine>, public hw::HasInstance<CashierLine> {
public:
    float refreshInterval = 0.3f;
    hw::LineRenderer* lineRenderer = nullptr;
    hw::RoutineHandle renderingCoroutine;
    hw::GameObject* cashier_circle = nullptr;
    bool rendering_line = false;
    // The line may cross free floor and end on a cashier, never on shelves or standing posters.
    std::set<int> walkableIndices = {0, 6, 7, 8, 9, 10, 11, 15};
    float line_offset = 0;
    float line_offset_rate = -0.03f;
    // How far above the floor the line is drawn.
    static constexpr float kFloorLift = 0.08f;

    void start() override;
    void fixed_update() override;

    void StartRenderingLine();
    void StopRenderingLine();

    // Searches over `store` (the scene's store grid when none is given).
    glm::vec3 FindNearestCashierPosition(glm::vec3 fromPosition,
                                         const StoreMap* store = nullptr) const;
    glm::vec3 FindNearestCashierObject(glm::vec3 fromPosition) const;
    std::optional<std::vector<glm::vec3>> FindPath(glm::vec3 worldStart, glm::vec3 worldGoal,
                                                   const StoreMap* store = nullptr) const;
    bool IsValidPosition(int x, int z, const StoreMap* store = nullptr) const;

private:
    hw::Routine RenderLineRoutine();
    void Refresh();
    void ClearLine();
    const StoreMap* Store(const StoreMap* given) const;
};
