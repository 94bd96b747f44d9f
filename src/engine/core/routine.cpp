/*
 * Passes control between nested routines without going back to the scheduler: awaiting a child
 * jumps into it, and its end jumps back to the waiting parent. The promise's entry must be set
 * before a routine awaits or ends, as it is used unchecked.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace hw {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed first, or it would leak.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    RoutineEntry* pe = parent.promise().entry;
    RoutineEntry* child = pe->scheduler->adopt_child(release(), pe);
    // Set before the child runs, since a child that ends at once resumes its parent only if it
    // finds this state.
    pe->wait = WaitKind::Child;
    return child->handle;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    RoutineEntry* e = h.promise().entry;
    e->scheduler->mark_done(*e);
    RoutineEntry* parent = e->parent;
    // A parent that was stopped or has ended must not be resumed; control then returns to whoever
    // resumed this routine.
    if (parent && !parent->stopped && !parent->done && parent->wait == WaitKind::Child) {
        parent->wait = WaitKind::None;
        return parent->handle;
    }
    return std::noop_coroutine();
}

// Rethrows to learn the type. The exception ends here, so a waiting parent continues as after a
// normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        log::error(std::string("A timed routine failed: ") + ex.what());
    } catch (...) {
        log::error("A timed routine failed with an unknown error");
    }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    e->scheduler->mark_waiting(*e, *this);
}

}  // namespace hw
