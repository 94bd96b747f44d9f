/*
 * Waits out the delay in a routine, then destroys the component's own object through its scene.
 */
#include "game/frontend/auto_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

void AutoDestroy::DelayedDestroy(float delay) {
    start_routine(DestroyAfter(delay));
}

hw::Routine AutoDestroy::DestroyAfter(float delay) {
    co_await hw::wait_seconds(delay);
    scene()->destroy(&game_object());
}
