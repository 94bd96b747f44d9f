/*
 * Loops a roar whose volume and pitch follow the player's distance. The source is created and
 * started in start, and fixed_update then only adjusts it.
 */
#include "game/boss/tornado_roar_sfx.h"

#include <algorithm>

#include "engine/audio/audio_source_component.h"
#include "engine/core/game_object.h"
#include "game/actors/humanoid.h"
#include "game/level/game_controller.h"

namespace {

float Nearness(float d) {
    // Falls from 1 at 2.5 to 0 at 9 (2.5 + 6.5). Halfway, at 5.75, it is 0.5, which gives volume
    // 0.33 and pitch 1.3.
    return 1.0f - std::clamp((d - 2.5f) / 6.5f, 0.0f, 1.0f);
}

}  // namespace

float TornadoRoarSfx::VolumeAt(float d) {
    return 0.66f * Nearness(d);
}

float TornadoRoarSfx::PitchAt(float d) {
    return 0.6f + 1.4f * Nearness(d);
}

void TornadoRoarSfx::start() {
    boss_nearby_source = game_object().add_component<hw::AudioSourceComponent>();
    boss_nearby_source->set_clip(boss_turdnado_roar);
    boss_nearby_source->set_loop(true);
    // Silent until fixed_update first finds a player to measure from.
    boss_nearby_source->set_volume(0);
    boss_nearby_source->play();
}

void TornadoRoarSfx::fixed_update() {
    if (!boss_nearby_source || !boss_nearby_source->is_playing()) return;
    GameController* gc = GameController::Instance;
    // With no player the last volume and pitch stay in force.
    if (!gc || !gc->player_humanoid) return;
    const float d =
        glm::distance(gc->player_humanoid->game_object().position(), game_object().position());
    boss_nearby_source->set_volume(VolumeAt(d));
    boss_nearby_source->set_pitch(PitchAt(d));
}
