/*
 * Moves a roll by its velocity each physics step and tests the way ahead for characters and
 * blocked cells. Either kind of contact ends in bounce, which reverses the roll and arms
 * death_clock; from then on fixed_update also moves it vertically until it is destroyed. The
 * position is worked out in a local copy and written back once, after the tests.
 */
#include "game/actors/thrown_tp.h"

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/random.h"
#include "game/actors/humanoid.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

void thrown_tp::start() {
    rotate_avix = hw::Random::InsideUnitSphere();
}

void thrown_tp::destroy_self() {
    if (hw::Scene* scene = game_object().scene()) scene->destroy(&game_object());
}

void thrown_tp::fixed_update() {
    glm::vec3 pos = game_object().position();
    if (pos.y < -0.05f) destroy_self();

    const int before = collide_player_checker;
    collide_player_checker--;
    // The counter starts at 0, so the first step tests at once. Reset to 3, it reads 3, 2 and 1 on
    // the following steps, so the test runs on every third step.
    if (before <= 1 && !just_visual) {
        check_hit();
        collide_player_checker = 3;
    }

    if (auto* map = mapControl::Instance.get()) {
        // Each axis is probed one step ahead, before the move below.
        if (!map->map_empty_at(pos + glm::vec3(velocity.x, 0, 0))) bounce();
        if (!map->map_empty_at(pos + glm::vec3(0, 0, velocity.z))) bounce();
    }

    // A bounce sets 50 and the roll goes when the clock reads 2, on the 49th step, unless it drops
    // below the floor first or another bounce rearms the clock.
    if (death_clock > 0) {
        if (death_clock == 2) destroy_self();
        death_clock--;
        pos.y += h_velocity;
        h_velocity -= 0.01f;
    }

    pos.z += velocity.z;
    pos.x += velocity.x;
    game_object().set_position(pos);

    hw::GameObject* model = game_object().find("model");
    if (!model) return;
    if (glm::length(rotate_avix) > 1e-5f) model->rotate(rotate_avix, 35.0f);
    // It turns back a step short of a wall; drawn at the wall's face, not through it.
    if (!hw::engine().frames_drawn()) return;
    if (auto* map = mapControl::Instance.get()) {
        // Only the child is shifted; the object's own position, which check_hit reads, stays as
        // moved.
        const glm::vec3 clear = map->DrawnClearOfBlockedCells(pos, kDrawnHalf) - pos;
        model->set_local_position({clear.x, model->local_position().y, clear.z});
    }
}

void thrown_tp::check_hit() {
    auto* gc = GameController::Instance.get();
    if (!gc) return;
    const glm::vec3 pos = game_object().position();
    for (hw::GameObject* obj : gc->ALL_HUMANS_) {
        if (!obj || obj->destroyed() || obj == thrower) continue;
        auto* h = obj->get_component<humanoid>();
        if (!h || h->mob_style == humanoid::mob_style_T::minion_child) continue;
        if (glm::distance(pos, obj->position()) >= hit_reach) continue;
        // A ramming character is not pushed back, but it is still hurt.
        if (!h->is_ramming()) h->do_bounce(game_object(), 0.5f, -8.0f);
        h->hurt(1.0f, game_object(), true);
        if (auto* audio = AudioControl::Instance.get()) audio->PlayRandomPunchHit(pos);
        if (gc->player_humanoid && thrower == &gc->player_humanoid->game_object())
            VibrationManager::TriggerHaptic(HapticType::Medium);
        bounce();
        return;
    }
}

// A velocity.x of 0.28 becomes -0.07; another bounce would quarter it again and restart the clock.
void thrown_tp::bounce() {
    if (velocity.x != 0) velocity.x = -velocity.x;
    if (velocity.z != 0) velocity.z = -velocity.z;
    velocity *= 0.25f;
    h_velocity = hw::Random::Range(0.15f, 0.2f);
    death_clock = 50;
}
