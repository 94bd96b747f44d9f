/*
 * Steers the big boss by writing smoothed input into its humanoid, which does the walking. Each
 * physics step may start a grab or count down to a new path search, then either follows _movePath
 * or zeroes the input. GeneratePathTo fills _movePath from a search over the store grid.
 * GrabSequence is a coroutine that spans many frames and holds fixed_update back through
 * _isGrabbing and _isMovementStopped.
 */
#include "game/boss/ai_scr_boss.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/actors/humanoid.h"
#include "game/cosmetics/human_model.h"
#include "game/frontend/audio_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"

namespace {

constexpr float kStep = static_cast<float>(hw::Time::fixed_delta_time);

// A vector of almost no length gives zero instead of a division by zero, so a boss with nowhere to
// go gets no input.
glm::vec2 Normalised(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec2(0.0f);
}

float CellDistance(int ax, int az, int bx, int bz) {
    const float dx = static_cast<float>(ax - bx), dz = static_cast<float>(az - bz);
    return std::sqrt(dx * dx + dz * dz);
}

void PlayBossSound(const std::string& name) {
    if (name.empty()) return;
    if (AudioControl* audio = AudioControl::Instance)
        audio->PlayAddressableAudioClip("Assets/sfx/boss/" + name + ".mp3", 1, 1);
}

}  // namespace

const MapGrid* ai_scr_boss::Map() {
    mapControl* map = mapControl::Instance;
    return map ? &map->store.scenery : nullptr;
}

bool ai_scr_boss::IsWalkable(int x, int z) {
    const MapGrid* map = Map();
    return map && map->inside(x, z) && IsFreeIndex(map->at(x, z).obj_index);
}

humanoid* ai_scr_boss::Body() const {
    return game_object().get_component<humanoid>();
}

humanoid* ai_scr_boss::Player() const {
    GameController* gc = GameController::Instance;
    return gc ? gc->player_humanoid : nullptr;
}

// Without a player at this moment _playerTransform stays null, and fixed_update then returns at
// once on each step.
void ai_scr_boss::start() {
    if (humanoid* player = Player()) {
        _playerTransform = &player->game_object();
        GoToPlayer();
    }
}

// Needs _playerTransform to be set. The timer is rearmed before the search, so a search that finds
// nothing is tried again after the same interval.
void ai_scr_boss::GoToPlayer() {
    _goal = _playerTransform->position();
    _timeToRecalculatePath = recalcPathInterval;
    GeneratePathTo(_goal);
}

void ai_scr_boss::fixed_update() {
    if (!_playerTransform) return;
    humanoid* hm = Body();
    if (!_isGrabbing) {
        if (!_isMovementStopped && hm && hm->input_enabled &&
            glm::distance(game_object().position(), _playerTransform->position()) <= grabRange &&
            HasLineOfSightToPlayer())
            start_routine(GrabSequence());
        // The flag is read again because the grab started just above sets it. The timer stands
        // still during a grab, so a boss that missed takes up its old path until the rest of the
        // interval has run out.
        if (!_isGrabbing && _timeToRecalculatePath > 0) {
            _timeToRecalculatePath -= kStep;
            if (_timeToRecalculatePath <= 0) GoToPlayer();
        }
    }
    if (!_isMovementStopped && !_isGrabbing) {
        MoveAlongPath();
    } else if (hm) {
        // The humanoid keeps the last input it was given, so it has to be zeroed for the boss to
        // stand still.
        hm->h_input = 0;
        hm->v_input = 0;
    }
}

bool ai_scr_boss::HasLineOfSightToPlayer() const {
    if (!_playerTransform) return false;
    return !HasTallWallBetween(game_object().position(), _playerTransform->position());
}

// Samples the line every 0.5 units, leaving out both ends: a distance of 1.4 gives 3 steps and
// samples at 0.5 and 1.0. Only wall cells block; other obstacles do not, samples outside the grid
// are skipped, and without a map the line counts as clear.
bool ai_scr_boss::HasTallWallBetween(glm::vec3 start, glm::vec3 end) const {
    const float dist = glm::distance(start, end);
    if (dist < 0.01f) return false;
    const glm::vec3 dir = dist > 1e-5f ? (end - start) / dist : glm::vec3(0.0f);
    const MapGrid* map = Map();
    if (!map) return false;
    const int steps = static_cast<int>(std::ceil(dist * 2.0f));
    for (int i = 1; i < steps; i++) {
        const glm::vec3 sample = start + dir * (0.5f * static_cast<float>(i));
        const int x = static_cast<int>(std::floor(sample.x));
        const int z = static_cast<int>(std::floor(sample.z));
        if (x >= 0 && z >= 0 && x < map->width() && z < map->height() &&
            map->at(x, z).obj_index == map_object::wall)
            return true;
    }
    return false;
}

// Greedy best-first search: the open cell nearest the goal is expanded next, whatever the length
// walked so far, so the route need not be the shortest. _movePath is replaced only on success.
void ai_scr_boss::GeneratePathTo(glm::vec3 goalPosition) {
    const MapGrid* map = Map();
    const int mapSize = map ? map->width() : 0;
    if (mapSize < 1) return;
    const glm::vec3 p = game_object().position();
    const glm::ivec2 start =
        EnsureStartTileIsWalkable(static_cast<int>(std::floor(p.x + 0.5f)),
                                  static_cast<int>(std::floor(p.z + 0.5f)), mapSize, mapSize);
    const int gx = static_cast<int>(std::floor(goalPosition.x));
    const int gz = static_cast<int>(std::floor(goalPosition.z));
    Grid2D<uint8_t> visited(mapSize, mapSize, 0);
    Grid2D<glm::ivec2> from(mapSize, mapSize, glm::ivec2(0));
    std::vector<Node> toConsider;
    if (visited.inside(start.x, start.y)) visited.at(start.x, start.y) = 1;
    // The search is seeded with the neighbours of the start, which is itself marked visited, so a
    // path found holds at least the start and one more cell.
    for (glm::ivec2 d : Directions)
        ExploreNeighbor(start.x + d.x, start.y + d.y, visited, toConsider, gx, gz, start, from);
    for (;;) {
        const std::optional<glm::ivec2> current = PopFromConsiderList(toConsider);
        // All reachable cells are used up; the previous path stays in force.
        if (!current) return;
        const glm::ivec2 c = *current;
        // A distance below 1.05 accepts the goal cell or one of its four direct neighbours, but
        // not a diagonal one at 1.41. The goal cell itself therefore need not be walkable.
        if (CellDistance(c.x, c.y, gx, gz) < 1.05f &&
            !HasTallWallBetween({static_cast<float>(c.x), 0.0f, static_cast<float>(c.y)},
                                {static_cast<float>(gx), 0.0f, static_cast<float>(gz)})) {
            std::vector<glm::ivec2> cells = {c};
            while (cells.back() != start) cells.push_back(from.at(cells.back().x, cells.back().y));
            std::reverse(cells.begin(), cells.end());
            _movePath.clear();
            for (glm::ivec2 cell : cells)
                _movePath.push_back({static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y)});
            return;
        }
        for (glm::ivec2 d : Directions)
            ExploreNeighbor(c.x + d.x, c.y + d.y, visited, toConsider, gx, gz, c, from);
    }
}

void ai_scr_boss::ExploreNeighbor(int nx, int nz, Grid2D<uint8_t>& visited,
                                  std::vector<Node>& toConsider, int goalX, int goalZ,
                                  glm::ivec2 fromSquare, Grid2D<glm::ivec2>& from) {
    if (!visited.inside(nx, nz) || !IsWalkable(nx, nz) || visited.at(nx, nz)) return;
    const float d = CellDistance(nx, nz, goalX, goalZ);
    // Drops cells from which the player would be in reach but behind a wall, so the path does not
    // end where no grab can start. At a grabRange of 1.5 the limit is 1.6, which covers neighbours
    // at 1 and 1.41 but not a cell at 2.
    if (d <= grabRange + 0.1f &&
        HasTallWallBetween({static_cast<float>(nx), 0.0f, static_cast<float>(nz)},
                           {static_cast<float>(goalX), 0.0f, static_cast<float>(goalZ)}))
        return;
    // Marked when queued, not when expanded, so a cell enters the list once and keeps its first
    // predecessor.
    visited.at(nx, nz) = 1;
    from.at(nx, nz) = fromSquare;
    // Keeps the list in ascending distance, with a new cell ahead of its equals: a 3 added to 2,
    // 3, 4 goes in at index 1. PopFromConsiderList relies on this order when it takes the front.
    auto at = std::find_if(toConsider.begin(), toConsider.end(),
                           [d](const Node& n) { return n.distanceToGoal >= d; });
    toConsider.insert(at, Node{{nx, nz}, d});
}

std::optional<glm::ivec2> ai_scr_boss::PopFromConsiderList(std::vector<Node>& toConsider) {
    if (toConsider.empty()) return std::nullopt;
    const glm::ivec2 first = toConsider.front().pos;
    toConsider.erase(toConsider.begin());
    return first;
}

// When the cell is blocked, searches outward breadth first, passing through blocked cells as well,
// and returns the first walkable one. If there is none, the given cell comes back unchanged, so
// the result is not guaranteed to be walkable.
glm::ivec2 ai_scr_boss::EnsureStartTileIsWalkable(int x, int z, int mapSize, int) {
    if (IsWalkable(x, z)) return {x, z};
    Grid2D<uint8_t> seen(mapSize, mapSize, 0);
    std::deque<glm::ivec2> queue;
    if (seen.inside(x, z)) seen.at(x, z) = 1;
    queue.push_back({x, z});
    while (!queue.empty()) {
        const glm::ivec2 c = queue.front();
        queue.pop_front();
        for (glm::ivec2 d : Directions) {
            const glm::ivec2 n = c + d;
            if (!seen.inside(n.x, n.y) || seen.at(n.x, n.y)) continue;
            seen.at(n.x, n.y) = 1;
            if (IsWalkable(n.x, n.y)) return n;
            queue.push_back(n);
        }
    }
    return {x, z};
}

void ai_scr_boss::MoveAlongPath() {
    glm::vec2 wanted(0.0f);
    if (!_movePath.empty()) {
        const glm::vec3 w = _movePath.front();
        const glm::vec3 p = game_object().position();
        const float dx = w.x - p.x, dz = w.z - p.z;
        // Each axis becomes -1, 0 or 1, with a dead zone of 0.08 against jitter around the
        // waypoint: dx 0.5 and dz -0.03 give (1, 0).
        wanted.x = dx > 0.08f ? 1.0f : dx < -0.08f ? -1.0f : 0.0f;
        wanted.y = dz > 0.08f ? 1.0f : dz < -0.08f ? -1.0f : 0.0f;
        // Neighbouring cells lie 1 apart, so a limit of 1.2 drops a waypoint before the boss
        // stands on it and lets it cut towards the next. Dropping the last one also clears the
        // wish, and the input fades out.
        if (glm::distance(w, p) < 1.2f) _movePath.erase(_movePath.begin());
        if (_movePath.empty()) wanted = glm::vec2(0.0f);
    }
    wanted = Normalised(wanted);
    // Closes a fixed share of the gap per step, 5 * 0.02 = 0.1 for a step of 0.02 s. The clamp
    // keeps a large smoothingSpeed from overshooting.
    _currentInput += (wanted - _currentInput) * std::clamp(smoothingSpeed * kStep, 0.0f, 1.0f);
    if (humanoid* hm = Body()) {
        hm->h_input = _currentInput.x;
        hm->v_input = _currentInput.y;
    }
}

// Turns in the floor plane only. When the two stand almost on one spot there is no direction to
// normalise, and the old facing stays.
void ai_scr_boss::FacePlayer() {
    if (!_playerTransform) return;
    glm::vec3 d = _playerTransform->position() - game_object().position();
    d.y = 0;
    if (d.x * d.x + d.z * d.z <= 0.001f) return;
    game_object().look_at(game_object().position() + d);
    if (humanoid* hm = Body()) hm->look_dir = glm::normalize(d);
}

hw::Routine ai_scr_boss::GrabSequence() {
    // Both flags are set before the first wait, so no second grab starts and the steering stops
    // while this one runs.
    _isGrabbing = true;
    _isMovementStopped = true;
    grabs++;
    humanoid* hm = Body();
    hw::Animation* anim = hm ? hm->anm : nullptr;
    if (anim && !boss_grab_anm.empty()) {
        anim->stop();
        anim->play(boss_grab_anm);
    }
    PlayBossSound(boss_grab_sfx);
    FacePlayer();
    co_await hw::wait_seconds(boss_grab_grace_period);

    // Looked up and tested afresh, since the player may have moved, started a ram or been
    // destroyed during the grace period.
    humanoid* player = Player();
    const bool caught =
        player && !player->game_object().destroyed() && hm && hm->input_enabled &&
        glm::distance(game_object().position(), player->game_object().position()) <= grabRange &&
        !HasTallWallBetween(game_object().position(), player->game_object().position()) &&
        player->ram_amount == 0;
    // This branch leaves _isGrabbing and _isMovementStopped set, so the boss neither walks nor
    // grabs again.
    if (caught) {
        if (GameController* gc = GameController::Instance) gc->OnLevelEnded();
        if (GUIController* gui = GUIController::Instance) gui->OnDevoured();
        player->game_object().set_active(false);
        player->devoured = true;
        _isMovementStopped = true;
        if (hw::GameObject* victim = game_object().find("victim")) {
            // The victim wears the player's look.
            victim->set_active(true);
            const HumanModel* look = player->game_object().get_component<HumanModel>();
            if (auto* model = victim->get_component<HumanModel>(); model && look)
                model->RedrawModel(look->_lastEyes, look->_lastMouth, look->_lastBody,
                                   look->_lastHair, look->_lastEmote, look->_lastCart,
                                   look->_lastEyesVariant, look->_lastMouthVariant,
                                   look->_lastBodyVariant, look->_lastHairVariant,
                                   look->_lastEmoteVariant, look->_lastCartVariant);
        }
        if (!anim) co_return;
        // The devour clip must wait for the grab clip to finish, because starting it stops
        // whatever is playing. Without a grab clip a single frame passes instead.
        if (boss_grab_anm.empty())
            co_await hw::end_of_frame();
        else
            while (anim->is_playing(boss_grab_anm)) co_await hw::next_frame();
        PlayBossSound(boss_devour_sfx);
        if (!boss_devour_anm.empty()) {
            anim->stop();
            anim->play(boss_devour_anm);
        }
        co_return;
    }
    // A missed grab still plays to its end before the boss is released, which gives the player
    // time to get away.
    while (anim && !boss_grab_anm.empty() && anim->is_playing(boss_grab_anm))
        co_await hw::next_frame();
    // With the controller or the player gone, movement stays stopped, and that also blocks further
    // grabs.
    if (GameController::Instance && Player()) _isMovementStopped = false;
    _isGrabbing = false;
}
