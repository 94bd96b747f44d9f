/*
 * Drops clouds on free cells in a fan behind its object and plays one sound per burst.
 * StartEmittingAutomatically runs the AutoEmit routine, which calls EmitObjects and then waits
 * emitInterval seconds, until StopEmittingAutomatically ends it. Bursts share _alreadyEmitted, so
 * a later burst fills only cells that no earlier one used, even after the clouds there have gone.
 */
#include "game/boss/fart_emitter.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/random.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/auto_destroy.h"
#include "game/mapgen/map_control.h"

const std::set<int32_t> FartEmitter::EMPTY_INDICES = {0, 8, 9, 10, 11, 12, 13, 14, 15};

// Cells are centred on whole coordinates. In the default rounding mode halves go to the even
// number: 2.5 gives 2 and 3.5 gives 4.
glm::ivec2 FartEmitter::WorldToGrid(glm::vec3 position) {
    return {static_cast<int>(std::nearbyint(position.x)),
            static_cast<int>(std::nearbyint(position.z))};
}

bool FartEmitter::IsEmptyCell(glm::ivec2 cell) {
    mapControl* map = mapControl::Instance;
    if (!map || !map->store.scenery.inside(cell.x, cell.y)) return false;
    return EMPTY_INDICES.count(map->store.scenery.at(cell.x, cell.y).obj_index) > 0;
}

void FartEmitter::EmitObjects() {
    if (!prefab) return;
    const hw::GameObject& self = game_object();
    const glm::vec3 p = self.position();
    const glm::vec3 back = -self.forward();
    const int R = static_cast<int>(std::ceil(radius));
    for (int i = -R; i <= R; i++) {
        for (int j = 0; j <= R; j++) {
            const float r2 = static_cast<float>(i * i + j * j);
            // The offsets form a whole-number grid cut to a circle: with radius 3, offset (2, 2)
            // gives 8 and stays, while (3, 1) gives 10 and is dropped.
            if (r2 > radius * radius) continue;
            const glm::vec3 v =
                self.rotation() * glm::vec3(static_cast<float>(i), 0.0f, static_cast<float>(-j));
            const float len = glm::length(v);
            const glm::vec3 u = len > 1e-5f ? v / len : glm::vec3(0.0f);
            // Rounding can push the dot product just past 1, where acos would return NaN.
            const float cosine = std::clamp(glm::dot(back, u), -1.0f, 1.0f);
            const float angle = glm::degrees(std::acos(cosine));
            // The zero offset has no direction; its angle is taken as none.
            if (len > 1e-5f && angle > arcAngle / 2) continue;
            const glm::vec3 q = p + u * std::sqrt(r2);
            const glm::ivec2 cell = WorldToGrid(q);
            // Once rotated, two offsets can round to the same cell; the set is filled inside the
            // loop, so the second is skipped.
            if (!IsEmptyCell(cell) || _alreadyEmitted.count({cell.x, cell.y})) continue;
            hw::GameObject* cloud = scene()->instantiate(*prefab, q, glm::quat(1, 0, 0, 0));
            cloud->set_local_scale(glm::vec3(1.0f));
            cloud->add_component<AutoDestroy>()->DelayedDestroy(lifetime);
            _alreadyEmitted.insert({cell.x, cell.y});
        }
    }
    const float r = hw::Random::Value();
    const Clip& clip = r < 0.333f ? fart1 : r < 0.666f ? fart2 : fart3;
    const float pitch = hw::Random::Range(0.8f, 1.2f);
    if (AudioControl* audio = AudioControl::Instance)
        if (clip) audio->PlaySfxDistance(clip, p, 1, pitch);
}

void FartEmitter::StartEmittingAutomatically() {
    // A second start must not launch a second routine, which would double the bursts.
    if (_autoEmitEnabled) return;
    _autoEmitEnabled = true;
    _autoEmitRoutine = start_routine(AutoEmit());
}

void FartEmitter::StopEmittingAutomatically() {
    _autoEmitEnabled = false;
    // Clearing the flag alone would leave the routine asleep in its wait; a restart before it woke
    // would then have two loops running.
    if (_autoEmitRoutine) stop_routine(_autoEmitRoutine);
    _autoEmitRoutine = {};
}

hw::Routine FartEmitter::AutoEmit() {
    while (_autoEmitEnabled) {
        EmitObjects();
        co_await hw::wait_seconds(emitInterval);
    }
}
