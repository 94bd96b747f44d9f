/*
 * Passes enable changes to a component's hooks and its routine calls to the engine's scheduler,
 * naming the component itself as the owner of its routines.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace hw {

Scene* Component::scene() const {
    return game_object_ ? game_object_->scene() : nullptr;
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || destroyed_ || !game_object_->active_in_hierarchy()) return;
    if (enabled != enable_notified_) {
        // Recorded before the hook runs, so a set_enabled call made inside the hook compares
        // against the new state.
        enable_notified_ = enabled;
        enabled ? on_enable() : on_disable();
    }
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && game_object_ && game_object_->active_in_hierarchy();
}

RoutineHandle Component::start_routine(Routine routine) {
    return Engine::get().routines().start(std::move(routine), this);
}

void Component::stop_routine(RoutineHandle handle) {
    Engine::get().routines().stop(handle);
}

void Component::stop_all_routines() {
    Engine::get().routines().stop_owner(this);
}

}  // namespace hw
