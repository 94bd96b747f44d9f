/*
 * Drives a rival shopper one physics step at a time. Choosing a goal fills _movePath through a
 * grid search, and each step steers the humanoid toward the front waypoint. Using up the path
 * starts the pickup timer, whose end starts the move-again timer, whose end chooses the next goal.
 * Enough hits within a time window break this loop with a launch; flight and stun both suspend it,
 * and the end of a stun chooses a goal again. start looks up the humanoid and the controllers that
 * the rest relies on.
 */
#include "game/actors/ai_scr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <glm/geometric.hpp>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"
#include "game/actors/ai_scr_utils.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

constexpr int kCells = StoreMap::map_w * StoreMap::map_w;
// A cell within this of the destination ends the search.
constexpr float kArrivalDistance = 1.05f;
constexpr float kPunchDistance = 2.5f;
// Neighbours in the order they are tried: +x, -x, +z, -z.
constexpr int kStepX[4] = {1, -1, 0, 0};
constexpr int kStepZ[4] = {0, 0, 1, -1};

// Check bounds before calling: (0, map_w) would give the same index as (1, 0).
int Index(int x, int z) {
    return x * StoreMap::map_w + z;
}

glm::vec3 CellPos(int x, int z) {
    return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

// The search's working set. It lives on the stack of one search: the open list is a sorted
// array with linear insertion that pops from its front, and every cell enters it at most once.
struct SearchGrids {
    std::array<bool, kCells> visited{};
    // Starts unset; an entry has meaning only for a cell that was added to the open list.
    std::array<glm::i16vec2, kCells> cameFrom;
    // Popped entries stay in front of open_begin. As a cell enters only once, open_end cannot pass
    // kCells and the array needs no wraparound.
    std::array<ai_scr::VecDistPair, kCells> open;
    int open_begin = 0;
    int open_end = 0;
    glm::vec3 goal_cell{0.0f};
};

// A cell is marked visited when it is added, not when it is popped. That keeps it to one entry and
// one parent, which bounds the open list and keeps the parent chain free of loops.
void TryAddNeighbor(const StoreMap& map, int x, int z, SearchGrids& s, glm::ivec2 from) {
    if (!ai_scr::IsInBounds(x, z) || !ai_scr::IsWalkable(map, x, z) || s.visited[Index(x, z)])
        return;
    s.visited[Index(x, z)] = true;
    s.cameFrom[Index(x, z)] = glm::i16vec2(from);
    const glm::vec3 pos = CellPos(x, z);
    const float d = glm::distance(pos, s.goal_cell);
    // Before the first entry strictly farther away: equal distances keep their arrival order.
    int at = s.open_end;
    while (at > s.open_begin && s.open[at - 1].distance > d) at--;
    // With distances 2, 5, 5, 9 and d = 5, the slot is index 3: only the 9 moves one place right.
    std::move_backward(s.open.begin() + at, s.open.begin() + s.open_end,
                       s.open.begin() + s.open_end + 1);
    s.open[at] = {pos, d};
    s.open_end++;
}

glm::vec3 PopNext(SearchGrids& s) {
    // A negative x signals an empty list, since cells in the grid have x of 0 or more.
    if (s.open_begin == s.open_end) return {-1.0f, -1.0f, -1.0f};
    return s.open[s.open_begin++].pos;
}

void ReconstructPath(glm::ivec2 end, const SearchGrids& s, glm::ivec2 start,
                     std::vector<glm::vec3>& path) {
    // Follows parents from the end back to the start, which is not added itself, so the first
    // waypoint is the cell after it. The start has no parent entry, so the loop must stop there.
    for (glm::ivec2 at = end; at != start; at = glm::ivec2(s.cameFrom[Index(at.x, at.y)]))
        path.push_back(CellPos(at.x, at.y));
    std::reverse(path.begin(), path.end());
}

}  // namespace

// ---- Grid search ----

bool ai_scr::IsWalkable(const StoreMap& map, int x, int z) {
    return map.is_free_cell(x, z);
}

// For coordinates of 0 or more this rounds to the nearest cell: 3.4 gives 3 and 3.6 gives 4.
glm::ivec2 ai_scr::CellOf(glm::vec3 position) {
    return {static_cast<int>(position.x + 0.5f), static_cast<int>(position.z + 0.5f)};
}

glm::ivec2 ai_scr::FindNearestWalkableTile(const StoreMap& map, glm::ivec2 origin) {
    if (IsInBounds(origin.x, origin.y) && IsWalkable(map, origin.x, origin.y)) return origin;
    std::vector<bool> seen(kCells, false);
    // An origin outside the grid is still expanded once, so one directly beside the edge finds its
    // way in: (-1, 5) reaches (0, 5). From farther out no neighbour is in bounds and the result is
    // (-1, -1).
    std::deque<glm::ivec2> queue{origin};
    if (IsInBounds(origin.x, origin.y)) seen[static_cast<size_t>(Index(origin.x, origin.y))] = true;
    while (!queue.empty()) {
        const glm::ivec2 c = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; k++) {
            const glm::ivec2 n(c.x + kStepX[k], c.y + kStepZ[k]);
            if (!IsInBounds(n.x, n.y)) continue;
            // vector<bool> hands out a proxy object, not a bool&; auto&& binds to it and the
            // assignment below writes through to the vector.
            auto&& flag = seen[static_cast<size_t>(Index(n.x, n.y))];
            if (flag) continue;
            flag = true;
            if (IsWalkable(map, n.x, n.y)) return n;
            // Blocked cells are queued as well, so the search passes through them and may return a
            // cell on the far side of an obstacle.
            queue.push_back(n);
        }
    }
    return {-1, -1};
}

// Expands the open cell nearest the goal and ignores the steps already walked, so the path may not
// be the shortest. The start is never tested for arrival, only its neighbours and beyond, so a
// path that is found holds at least one waypoint.
ai_scr::search_result ai_scr::FindPath(const StoreMap& map, glm::ivec2 start, glm::vec3 destination,
                                       std::vector<glm::vec3>& path) {
    path.clear();
    SearchGrids s;
    if (IsInBounds(start.x, start.y)) s.visited[Index(start.x, start.y)] = true;
    // The fraction is dropped for ordering only: a destination at x 7.6 sorts cells by their
    // distance to 7, while the arrival test measures to 7.6.
    s.goal_cell = CellPos(static_cast<int>(destination.x), static_cast<int>(destination.z));
    for (int k = 0; k < 4; k++)
        TryAddNeighbor(map, start.x + kStepX[k], start.y + kStepZ[k], s, start);
    for (;;) {
        const glm::vec3 p = PopNext(s);
        if (p.x < 0) return search_result::not_found;
        const glm::ivec2 cell(static_cast<int>(p.x), static_cast<int>(p.z));
        // For a destination on a cell centre, 1.05 takes in the four cells beside it (distance 1)
        // but not the diagonal ones (1.41), so a blocked goal cell can be reached from next to it.
        // Height counts too: cells have y 0, so a destination 1.05 or more above the floor never
        // matches.
        if (glm::distance(p, destination) < kArrivalDistance) {
            ReconstructPath(cell, s, start, path);
            return search_result::found;
        }
        for (int k = 0; k < 4; k++)
            TryAddNeighbor(map, cell.x + kStepX[k], cell.y + kStepZ[k], s, cell);
    }
}

void ai_scr::GeneratePathTo(glm::vec3 destination) {
    // Cleared before the checks, so an early return leaves no old route to follow.
    _movePath.clear();
    if (!_mapControl || !_humanoid) return;
    const StoreMap& map = _mapControl->store;
    hw::GameObject& body = _humanoid->game_object();
    glm::ivec2 start = CellOf(body.position());
    if (!IsInBounds(start.x, start.y) || !IsWalkable(map, start.x, start.y)) {
        const glm::ivec2 s = FindNearestWalkableTile(map, start);
        if (s.x == -1 && s.y == -1) {
            hw::log::warning("AI could not find a valid tile to start pathfinding from. Stuck!");
            return;
        }
        // The cell's corner still rounds to the cell, and the shopper is free to move at once.
        const glm::vec3 p = body.position();
        body.set_position({static_cast<float>(s.x) - 0.5f, p.y, static_cast<float>(s.y) - 0.5f});
        start = s;
    }
    if (FindPath(map, start, destination, _movePath) == search_result::not_found)
        hw::log::info("Path not found");
}

// ---- Goals ----

void ai_scr::start() {
    _humanoid = game_object().get_component<humanoid>();
    _mapControl = mapControl::Instance;
    _gameController = GameController::Instance;
    // The random first count spreads the punch checks of several shoppers over different steps.
    _punchCheckCounter = hw::Random::Range(10, 25);
    GoToToiletPaper();
}

void ai_scr::GoToToiletPaper() {
    if (!_mapControl) return;
    const auto& rolls = _mapControl->toilet_papers_remaining;
    if (rolls.empty()) {
        GoToCashier();
        return;
    }
    const float wander = _gameController ? _gameController->chance_AI_wander : 0.0f;
    // Without a controller the chance is 0 and the shopper goes for a roll. The flag also picks
    // the longer wait on arrival and keeps that arrival from collecting.
    _isWanderingAimlessly = hw::Random::Value() < wander;
    glm::vec3 goal(0.0f);
    if (_isWanderingAimlessly) {
        const auto& spaces = _mapControl->empty_spaces();
        if (spaces.empty()) return;
        goal = spaces[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(spaces.size())))];
    } else {
        // Indexing with Range(0, size) relies on the integer Range leaving out its upper end.
        _toiletPaperObject =
            rolls[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(rolls.size())))];
        goal = _toiletPaperObject->position();
        // Stored together with the pointer, because TargetStillThere needs both to recognise the
        // roll.
        _toiletPaperLife = _toiletPaperObject->life();
    }
    _goal = goal;
    GeneratePathTo(goal);
}

void ai_scr::GoToCashier() {
    if (!_mapControl) return;
    const auto& cashiers = _mapControl->cashier_positions();
    if (cashiers.empty()) return;
    _goal = cashiers[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(cashiers.size())))];
    GeneratePathTo(_goal);
}

// Goes on shopping while the humanoid has room and heads for a cashier once it has none.
void ai_scr::NextGoal() {
    if (_humanoid && _humanoid->has_empty())
        GoToToiletPaper();
    else
        GoToCashier();
}

// ---- Every physics step ----

void ai_scr::fixed_update() {
    if (_isFlyingOff) {
        if (auto* utils = game_object().get_component<ai_scr_utils>()) utils->AnimateFlyOff();
        return;
    }
    if (_isStunned) {
        HandleStun();
        return;
    }
    // Timers run before steering: a goal chosen by a timer is steered toward in this same step,
    // while a path used up by FollowPath starts its countdown in the next one.
    HandlePunchLogic();
    UpdatePickupAndMovementTimers();
    FollowPath();
}

void ai_scr::FollowPath() {
    if (!_humanoid) return;
    float h = 0;
    float v = 0;
    if (!_movePath.empty()) {
        const glm::vec3 w = _movePath.front();
        const glm::vec3 p = game_object().position();
        const float dx = w.x - p.x;
        const float dz = w.z - p.z;
        // Each axis is full or nothing, so movement has eight directions. The dead zone stops
        // jitter around a line: dx = 0.5 with dz = 0.05 gives h = 1, v = 0.
        h = dx > EPSILON_TILE_DISTANCE ? 1.0f : dx < -EPSILON_TILE_DISTANCE ? -1.0f : 0.0f;
        v = dz > EPSILON_TILE_DISTANCE ? 1.0f : dz < -EPSILON_TILE_DISTANCE ? -1.0f : 0.0f;
        // The radius of 1.2 is wider than the one-unit spacing of waypoints, so a waypoint is
        // dropped before the body stands on it and corners are cut. At most one goes per step, and
        // h and v still aim at it for this step.
        if (glm::distance(w, p) < EPSILON_PATH_DISTANCE) {
            _movePath.erase(_movePath.begin());
            if (_movePath.empty())
                _timeToPickup =
                    _isWanderingAimlessly ? START_PICKUP_DELAY_WANDER : START_PICKUP_DELAY;
        }
    }
    // Scales a diagonal (1, 1) to about (0.71, 0.71), so the input is no stronger than along one
    // axis.
    const float len = std::sqrt(h * h + v * v);
    if (len > 0.00001f) {
        h /= len;
        v /= len;
    } else {
        h = v = 0;
    }
    // Written even when the path is empty; otherwise the humanoid would keep the last input and
    // walk on.
    _humanoid->h_input = h;
    _humanoid->v_input = v;
}

bool ai_scr::TargetStillThere() const {
    // Rolls leave the list when someone takes them; the pointer is only compared, never read,
    // and only while the roll lives.
    const auto& rolls = _mapControl->toilet_papers_remaining;
    // Reads _mapControl unchecked; the caller has to make sure it is set.
    return _toiletPaperObject && !_toiletPaperLife.expired() &&
           std::find(rolls.begin(), rolls.end(), _toiletPaperObject) != rolls.end();
}

void ai_scr::UpdatePickupAndMovementTimers() {
    if (!_humanoid || !_mapControl) return;
    const float dt = static_cast<float>(hw::Time::delta_time());
    if (_timeToPickup > 0) {
        _timeToPickup -= dt;
        if (_timeToPickup <= 0) {
            // Set to exactly 0, because the lost-target test below compares both timers with == 0.
            _timeToPickup = 0;
            if (!_isWanderingAimlessly) _humanoid->attempt_collect();
            // The block below runs right after this, so the pause already loses its first dt in
            // this step.
            _timeToMoveAgain = 0.3f;
        }
    }
    if (_timeToMoveAgain > 0) {
        _timeToMoveAgain -= dt;
        if (_timeToMoveAgain <= 0) {
            _timeToMoveAgain = 0;
            NextGoal();
        }
    }
    // Someone else took the roll during the walk: drop the route, wait 1.5 seconds, then let the
    // timer choose again. Setting that timer makes this condition false, so the wait is not
    // restarted every step. A humanoid with no room left is not after a roll and is skipped.
    if (_timeToPickup == 0 && _timeToMoveAgain == 0 && !_isWanderingAimlessly &&
        _humanoid->has_empty() && !_mapControl->toilet_papers_remaining.empty() &&
        !TargetStillThere()) {
        _movePath.clear();
        _timeToMoveAgain = 1.5f;
    }
}

void ai_scr::HandlePunchLogic() {
    const int before = _punchCheckCounter--;
    // The old value is tested, so a count of 10 acts on the tenth step.
    if (before > 1) return;
    _punchCheckCounter = hw::Random::Range(10, 25);
    if (!(hw::Random::Value() < 0.25f) || !_humanoid || !_humanoid->input_enabled ||
        !_gameController)
        return;
    using style = humanoid::mob_style_T;
    const glm::vec3 p = game_object().position();
    for (hw::GameObject* o : _gameController->ALL_HUMANS_) {
        if (!o || o == &game_object() || o->destroyed()) continue;
        auto* other = o->get_component<humanoid>();
        // Only hoarders and the player set off a punch; the first one in list order within range
        // is enough, and do_punch is not told which it was.
        if (!other || (other->mob_style != style::hoarder && other->mob_style != style::player))
            continue;
        if (glm::distance(p, o->position()) < kPunchDistance) {
            _humanoid->do_punch(true, true);
            return;
        }
    }
}

// ---- Hits, launch and stun ----

void ai_scr::CheckShouldFlyOff(glm::vec3 source) {
    if (!canFlyOff) return;
    const double now = hw::Time::time();
    _punchTimestamps.push_back(now);
    // With the default window of 4 seconds, hits at 0, 1.5 and 3.9 count as three; had the last
    // come at 4.1, the first would have dropped out. Hits during flight or stun are recorded too,
    // though they cannot launch.
    while (!_punchTimestamps.empty() && now - _punchTimestamps.front() > maxTime)
        _punchTimestamps.erase(_punchTimestamps.begin());
    if (static_cast<int>(_punchTimestamps.size()) >= maxPunches && !_isFlyingOff && !_isStunned)
        StartFlyOff(source);
}

// Maps height 2.5 to 15 onto a reach of 4 to 10 and clamps outside that: 8.75 is halfway and gives
// 7.
float ai_scr::CalculateFlyOffDistance(float height) {
    return 4.0f + 6.0f * std::clamp((height - 2.5f) / 12.5f, 0.0f, 1.0f);
}

void ai_scr::StartFlyOff(glm::vec3 punchSource) {
    _isFlyingOff = true;
    const bool high = hw::Random::Value() < 0.25f;
    const float height = high ? hw::Random::Range(10.0f, 15.0f) : hw::Random::Range(2.5f, 4.0f);
    const glm::vec3 p = game_object().position();
    _flyOffStartPos = p;
    const glm::vec3 away = p - punchSource;
    const float away_len = glm::length(away);
    // A hit from the shopper's own position has no direction; the zero vector avoids a division by
    // zero, and the angle test below then lets every place within reach pass.
    const glm::vec3 dir = away_len > 0.00001f ? away / away_len : glm::vec3(0.0f);
    const float reach = CalculateFlyOffDistance(height);

    const std::vector<glm::vec3> none;
    const std::vector<glm::vec3>& spaces = _mapControl ? _mapControl->empty_spaces() : none;
    // Indices of the empty places within reach and within 25 degrees of the push.
    std::vector<size_t> candidates;
    const float cos_limit = std::cos(glm::radians(25.0f));
    for (size_t i = 0; i < spaces.size(); i++) {
        const glm::vec3 to = spaces[i] - p;
        const float len = glm::length(to);
        if (len > reach) continue;
        const bool unmeasurable = len <= 0.00001f || away_len <= 0.00001f;
        // cos 25° is about 0.906. With a push along +x, a place in direction (0.8, 0, 0.6) scores
        // 0.8 and is left out.
        if (unmeasurable || glm::dot(to / len, dir) >= cos_limit) candidates.push_back(i);
    }
    // Three choices in turn: a place in the cone, then any empty place whatever its distance or
    // direction, and with no places at all the spot it started from.
    if (!candidates.empty())
        _flyOffEndPos = spaces[candidates[static_cast<size_t>(
            hw::Random::Range(0, static_cast<int>(candidates.size())))]];
    else if (!spaces.empty())
        _flyOffEndPos =
            spaces[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(spaces.size())))];
    else
        _flyOffEndPos = p;

    // Spent hits must not count toward another launch, and the old route no longer fits the
    // landing place.
    _punchTimestamps.clear();
    _movePath.clear();
    if (_humanoid) {
        _humanoid->flying_in_arc = true;
        _humanoid->ResetAllVelocities();
    }

    const float r = hw::Random::Value();
    const char* clip = "arms-flail";
    bool tumbling = true;
    // About a third each: "neutral" and "arms-flail" always tumble, "dolphin-flip" does so half
    // the time.
    if (r < 0.33f) {
        clip = "neutral";
    } else if (r < 0.66f) {
        clip = "dolphin-flip";
        tumbling = hw::Random::Value() < 0.5f;
    }
    // A missing clip only skips the animation change; the launch goes ahead.
    if (hw::Animation* anm = _humanoid ? _humanoid->anm : nullptr; anm && anm->has_clip(clip)) {
        anm->set_wrap_mode(clip, hw::WrapMode::Loop);
        anm->play(clip);
    }
    if (_gameController) _gameController->play_stats.fly_offs++;
    if (auto* utils = game_object().get_component<ai_scr_utils>())
        utils->InitFlyOff(height, tumbling);
}

void ai_scr::StartStun() {
    _isStunned = true;
    // _stunDuration keeps the full length while _stunTimer counts down.
    _stunTimer = _stunDuration = hw::Random::Range(2.0f, 5.0f);
}

void ai_scr::HandleStun() {
    _stunTimer -= static_cast<float>(hw::Time::delta_time());
    if (_stunTimer > 0) return;
    _stunTimer = 0;
    _isStunned = false;
    // The launch may have left a looping clip running, so it is stopped before "neutral" plays
    // once.
    if (hw::Animation* anm = _humanoid ? _humanoid->anm : nullptr) {
        anm->stop();
        anm->set_wrap_mode(hw::WrapMode::Once);
        anm->play("neutral");
    }
    // The launch emptied the path, so a new goal is needed before the shopper can move again.
    NextGoal();
}
