/*
 * Sends a minion on random straight runs: when the distance covered reaches the length of the run,
 * PickNewWalk chooses another, and fixed_update blends the input towards its direction for the
 * humanoid to walk. With punch_nearby set, it also looks for someone to punch every few steps.
 */
#include "game/boss/ai_scr_minion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

void ai_scr_minion::start() {
    _hm = game_object().get_component<humanoid>();
    PickNewWalk();
}

// Both axes are held against map_w, so the grid is taken to be square.
bool ai_scr_minion::IsWithinMap(int x, int z) {
    return x >= 0 && z >= 0 && x < mapControl::map_w && z < mapControl::map_w;
}

bool ai_scr_minion::IsWalkableTile(int x, int z) {
    mapControl* map = mapControl::Instance;
    return map && map->store.scenery.inside(x, z) &&
           IsFreeIndex(map->store.scenery.at(x, z).obj_index);
}

// Testing begins one cell ahead, so a minion on a blocked cell can still leave it. From x = 4 with
// dist 3 along +x, the cells 5, 6 and 7 must be free.
bool ai_scr_minion::IsLineClear(int startX, int startZ, glm::ivec2 direction, int dist) {
    for (int i = 1; i <= dist; i++) {
        const int x = startX + i * direction.x, z = startZ + i * direction.y;
        if (!IsWithinMap(x, z) || !IsWalkableTile(x, z)) return false;
    }
    return true;
}

void ai_scr_minion::PickNewWalk() {
    if (_hm) {
        _hm->h_input = 0;
        _hm->v_input = 0;
    }
    const glm::vec3 p = game_object().position();
    const int cx = static_cast<int>(std::floor(p.x + 0.5f));
    const int cz = static_cast<int>(std::floor(p.z + 0.5f));
    // Ten tries bound the work in a tight spot. If all fail, the length of 0 set below counts as a
    // finished run, so the next step tries again.
    for (int attempt = 0; attempt < 10; attempt++) {
        const glm::ivec2 direction = Directions2D[static_cast<size_t>(hw::Random::Range(0, 4))];
        const int dist = hw::Random::Range(1, 5);
        if (IsLineClear(cx, cz, direction, dist)) {
            _startPosition = p;
            _distanceToTravel = static_cast<float>(dist);
            _currentDirection =
                glm::vec3(static_cast<float>(direction.x), 0.0f, static_cast<float>(direction.y));
            return;
        }
    }
    _distanceToTravel = 0;
    _currentDirection = glm::vec3(0.0f);
}

void ai_scr_minion::fixed_update() {
    if (_distanceToTravel <= glm::distance(_startPosition, game_object().position())) PickNewWalk();
    glm::vec2 wanted(_currentDirection.x, _currentDirection.z);
    const float len = glm::length(wanted);
    wanted = len > 1e-5f ? wanted / len : glm::vec2(0.0f);
    const float step = static_cast<float>(hw::Time::fixed_delta_time);
    _blendedInput += (wanted - _blendedInput) * std::clamp(smoothingSpeed * step, 0.0f, 1.0f);
    if (_hm) {
        _hm->h_input = _blendedInput.x;
        _hm->v_input = _blendedInput.y;
    }
    if (punch_nearby) HandlePunchLogic();
}

void ai_scr_minion::HandlePunchLogic() {
    // The counter starts at 0, so the first call goes through; after a reset to 7, six calls
    // return here and the seventh looks round.
    if (--_punchCheckCounter > 0) return;
    _punchCheckCounter = hw::Random::Range(5, 10);
    GameController* gc = GameController::Instance;
    if (!gc || gc->curr_level_status != level_status::RUNNING || !_hm) return;
    using style = humanoid::mob_style_T;
    for (hw::GameObject* o : gc->ALL_HUMANS_) {
        if (o == &game_object() || o->destroyed()) continue;
        const humanoid* h = o->get_component<humanoid>();
        if (!h || (h->mob_style != style::hoarder && h->mob_style != style::player)) continue;
        if (glm::distance(o->position(), game_object().position()) >= punch_reach) continue;
        // punch_reach only decides whether to swing; do_punch decides whether it hits, so the two
        // counts can differ.
        if (_hm->input_enabled) punches_thrown++;
        if (_hm->do_punch(false, false)) punches_landed++;
        // One swing per look, at the first match in list order, not the nearest.
        return;
    }
}
