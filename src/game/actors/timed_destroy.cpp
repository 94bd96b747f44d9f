/*
 * Starts a coroutine that waits the set seconds, then destroys the object through its scene.
 */
#include "game/actors/timed_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

void timed_destroy::start() {
    start_routine(run());
}

hw::Routine timed_destroy::run() {
    co_await hw::wait_seconds(seconds);
    if (hw::Scene* s = scene()) s->destroy(&game_object());
}
