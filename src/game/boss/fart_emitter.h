#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

// The Fart King's trail: bursts of short-lived clouds in a fan behind it, one cloud per free
// cell and never twice on the same cell in a level.
class FartEmitter : public hw::ComponentOf<FartEmitter> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;
    static const std::set<int32_t> EMPTY_INDICES;

    std::shared_ptr<const hw::GameObject> prefab;
    float radius = 3;
    float arcAngle = 180;
    float emitInterval = 3;
    float lifetime = 10;
    std::set<std::pair<int, int>> _alreadyEmitted;
    hw::RoutineHandle _autoEmitRoutine;
    bool _autoEmitEnabled = false;
    Clip fart1, fart2, fart3;

    void EmitObjects();
    void StartEmittingAutomatically();
    void StopEmittingAutomatically();
    static glm::ivec2 WorldToGrid(glm::vec3 position);
    static bool IsEmptyCell(glm::ivec2 cell);

private:
    hw::Routine AutoEmit();
};
