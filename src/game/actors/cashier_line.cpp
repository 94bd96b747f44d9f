/*
 * Searches the store grid for a walking route from the player to a cashier and shows it as a line
 * with a circle at the far end. StartRenderingLine launches a coroutine that repeats Refresh,
 * which recomputes the route from the player's current position. While rendering_line is set,
 * fixed_update scrolls the line's material separately from those refreshes. The searches take an
 * optional map and otherwise use the live store.
 */
#include "game/actors/cashier_line.h"

#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/effect_renderers.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

bool LineWanted() {
    return hw::PlayerPrefs::Instance().GetInt("draw_line_to_cashier") != 0;
}

// Cells are centred on whole coordinates, so 4.6 belongs to cell 5.
int ToCell(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

void CashierLine::start() {
    lineRenderer = game_object().get_component<hw::LineRenderer>();
    if (lineRenderer) lineRenderer->points.clear();
    if (cashier_circle) cashier_circle->set_active(false);
}

const StoreMap* CashierLine::Store(const StoreMap* given) const {
    if (given) return given;
    return mapControl::Instance ? &mapControl::Instance->store : nullptr;
}

void CashierLine::StartRenderingLine() {
    // Nobody sees a line in a run that draws nothing: its path search is spared.
    if (!LineWanted() || !hw::engine().frames_drawn()) return;
    // Ending the earlier routine first keeps a repeated start from leaving two of them refreshing
    // the same line.
    StopRenderingLine();
    renderingCoroutine = start_routine(RenderLineRoutine());
    rendering_line = true;
    if (cashier_circle) cashier_circle->set_active(true);
}

void CashierLine::StopRenderingLine() {
    if (!LineWanted()) return;
    if (renderingCoroutine) stop_routine(renderingCoroutine);
    renderingCoroutine = {};
    ClearLine();
    rendering_line = false;
}

void CashierLine::ClearLine() {
    if (lineRenderer) lineRenderer->points.clear();
    if (cashier_circle) cashier_circle->set_active(false);
}

// The loop has no exit of its own: it runs until StopRenderingLine stops it. Refreshing before the
// wait spares the first line a full interval's delay.
hw::Routine CashierLine::RenderLineRoutine() {
    for (;;) {
        Refresh();
        co_await hw::wait_seconds(refreshInterval);
    }
}

void CashierLine::Refresh() {
    GameController* gc = GameController::Instance;
    // A failed refresh only hides the line and circle; the routine goes on, so they return once a
    // route exists.
    if (!gc || !gc->player_humanoid) return ClearLine();
    const glm::vec3 p = gc->player_humanoid->game_object().position();
    const auto path = FindPath(p, FindNearestCashierPosition(p));
    if (!path || path->empty()) return ClearLine();
    if (lineRenderer) {
        // Drawn a little above the floor so the tiles do not hide it.
        lineRenderer->points.clear();
        // The goal cell is left out: a route of five cells draws four points, and a route of one
        // draws none. The empty check above is what makes it + 1 valid here.
        for (auto it = path->begin(); it + 1 != path->end(); ++it)
            lineRenderer->points.push_back(*it + glm::vec3(0.0f, kFloorLift, 0.0f));
    }
    if (cashier_circle) {
        cashier_circle->set_active(true);
        // Measured from the route's end, not from the player, so the circle goes to the cashier
        // the line leads to.
        cashier_circle->set_position(FindNearestCashierObject(path->back()));
    }
}

void CashierLine::fixed_update() {
    if (!rendering_line) return;
    line_offset += line_offset_rate;
    // Wraps for either scroll direction: 0.98 plus a rate of 0.05 becomes 0.03. One correction is
    // enough while the rate stays within 1 either way.
    if (line_offset < 0.0f) line_offset += 1.0f;
    if (line_offset > 1.0f) line_offset -= 1.0f;
    if (lineRenderer) lineRenderer->material.set_float("_OffsetX", line_offset);
}

// Nearest in a straight line, so shelves between may make another cashier the shorter walk.
// Without a store or cashiers the result is the origin.
glm::vec3 CashierLine::FindNearestCashierPosition(glm::vec3 fromPosition,
                                                  const StoreMap* given) const {
    const StoreMap* store = Store(given);
    glm::vec3 best(0.0f);
    float best_d = INFINITY;
    if (!store) return best;
    for (const glm::vec3& c : store->cashier_positions) {
        const float d = glm::length(c - fromPosition);
        if (d < best_d) best_d = d, best = c;
    }
    return best;
}

glm::vec3 CashierLine::FindNearestCashierObject(glm::vec3 fromPosition) const {
    glm::vec3 best(0.0f);
    float best_d = INFINITY;
    if (!mapControl::Instance) return best;
    for (const hw::GameObject* o : mapControl::Instance->cashier_objects) {
        const float d = glm::length(o->position() - fromPosition);
        if (d < best_d) {
            best_d = d;
            best = o->position() + 0.5f * o->forward() + 0.5f * o->right();
        }
    }
    return best;
}

bool CashierLine::IsValidPosition(int x, int z, const StoreMap* given) const {
    const StoreMap* store = Store(given);
    // The bounds test has to come before at(), since FindPath also asks about neighbours beyond
    // the grid's edge.
    if (!store || !store->scenery.inside(x, z)) return false;
    return walkableIndices.count(store->scenery.at(x, z).obj_index) > 0;
}

std::optional<std::vector<glm::vec3>> CashierLine::FindPath(glm::vec3 worldStart,
                                                            glm::vec3 worldGoal,
                                                            const StoreMap* store) const {
    using Cell = std::pair<int, int>;
    const Cell start{ToCell(worldStart.x), ToCell(worldStart.z)};
    const Cell goal{ToCell(worldGoal.x), ToCell(worldGoal.z)};
    if (!IsValidPosition(start.first, start.second, store) ||
        !IsValidPosition(goal.first, goal.second, store))
        return std::nullopt;
    // The parent map doubles as the visited set. Making the start its own parent keeps it from
    // being queued again.
    std::map<Cell, Cell> parent{{start, start}};
    std::deque<Cell> queue{start};
    static constexpr int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    while (!queue.empty()) {
        const Cell at = queue.front();
        queue.pop_front();
        // Every step costs the same and cells leave the queue in order of distance, so the first
        // arrival at the goal is a shortest route.
        if (at == goal) {
            std::vector<glm::vec3> path;
            // Walks back from goal to start, hence the reversed copy below. When both are the same
            // cell the loop is skipped and the route is that single point.
            for (Cell c = goal; c != start; c = parent[c])
                path.push_back(
                    {static_cast<float>(c.first), worldGoal.y, static_cast<float>(c.second)});
            path.push_back(
                {static_cast<float>(start.first), worldStart.y, static_cast<float>(start.second)});
            return std::vector<glm::vec3>(path.rbegin(), path.rend());
        }
        for (const auto& step : kSteps) {
            const Cell next{at.first + step[0], at.second + step[1]};
            if (!IsValidPosition(next.first, next.second, store) || parent.count(next)) continue;
            parent[next] = at;
            queue.push_back(next);
        }
    }
    return std::nullopt;
}
