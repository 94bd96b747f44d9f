/*
 * Pans the camera rig when a clip fires PanOverPlayers: the event fixes the rotation and starts
 * the stopwatch, and fixed_update then slides the position until the time is up or the camera is
 * released.
 */
#include "game/level/anm_commands_2.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "game/level/game_controller.h"

namespace {

bool Sideways(start_direction d) {
    return d == start_direction::left || d == start_direction::right;
}

}  // namespace

bool anm_commands_2::on_anim_event(const hw::AnimEvent& event) {
    if (event.name != "PanOverPlayers") return false;
    PanOverPlayers();
    return true;
}

void anm_commands_2::PanOverPlayers() {
    do_debug = pan = true;
    // A clip still playing on the rig could overwrite the position and rotation set here.
    if (auto* anim = game_object().get_component<hw::Animation>()) anim->stop();
    const GameController* gc = GameController::Instance;
    const bool sideways = gc && Sideways(gc->start_direction_t);
    // glm's quaternion takes w first.
    const glm::quat q =
        sideways ? glm::quat(0.9f, 0.2f, -0.3f, 0.1f) : glm::quat(0.3f, 0.1f, -0.9f, 0.2f);
    // The squares of either set of numbers add up to 0.95, not 1, so they must be normalized to be
    // a pure rotation.
    game_object().set_rotation(glm::normalize(q));
    stopwatch.restart();
}

void anm_commands_2::fixed_update() {
    const GameController* gc = GameController::Instance;
    if (!pan || !gc) return;
    // The pan runs only while cam_disabled is set; clearing it ends the pan early.
    if (!gc->cam_disabled) {
        pan = do_debug = false;
        return;
    }
    // After 800 of 1600 ms u is 0.5, half of the 0.5 unit slide.
    const float u =
        std::clamp(static_cast<float>(stopwatch.elapsed_milliseconds()) / pantime_ms, 0.0f, 1.0f);
    const float ox = static_cast<float>(gc->players_origin_x);
    const float oz = static_cast<float>(gc->players_origin_z);
    if (Sideways(gc->start_direction_t))
        game_object().set_position({ox + 3.0f, 2.2f, oz + 0.5f * u - 0.2f});
    else
        game_object().set_position({ox + 9.5f - 0.5f * u, 2.1f, oz + 3.6f});
    if (u >= 1.0f) pan = do_debug = false;
}
