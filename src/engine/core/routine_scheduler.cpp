/*
 * Runs coroutines in slices: a started routine gets an entry, runs to its first wait, and is later
 * resumed by the physics-step, frame or end-of-frame pass that fits that wait. mark_waiting
 * records the wait, and the passes compare it with the engine's counters. Ending and stopping only
 * set flags; collect destroys the coroutine and its entry once depth_ is back to zero. Entries sit
 * behind unique_ptr, so raw parent and promise pointers stay valid while entries_ grows.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace hw {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

// Ownership of the coroutine moves from the argument to the entry; an empty routine yields a
// handle with id 0, which tests false.
RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = next_id_++;
    entry->handle = h;
    entry->scheduler = this;
    entry->owner = owner;
    h.promise().entry = entry.get();
    RoutineEntry* raw = entry.get();
    const RoutineHandle handle{raw->id};
    entries_.push_back(std::move(entry));
    // A routine that ends before its first wait is collected here: its entry is gone after run.
    run(*raw);
    return handle;
}

// The child is not resumed here. It takes the parent's owner, so stop_owner reaches the whole
// chain.
RoutineEntry* RoutineScheduler::adopt_child(Routine::Handle child, RoutineEntry* parent) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = next_id_++;
    entry->handle = child;
    entry->scheduler = this;
    entry->owner = parent->owner;
    entry->parent = parent;
    child.promise().entry = entry.get();
    RoutineEntry* raw = entry.get();
    entries_.push_back(std::move(entry));
    return raw;
}

void RoutineScheduler::mark_waiting(RoutineEntry& e, const WaitAwaiter& w) {
    Engine& eng = Engine::get();
    e.wait = w.kind;
    e.condition = w.condition;
    e.wake_time = eng.time() + w.seconds;
    // The passes ask for a count above this one: a frame wait made in frame 10 resumes in 11 at
    // the earliest. An end-of-frame wait made earlier in frame 10 is stored as 9, so that same
    // frame's end already qualifies.
    e.wait_frame = static_cast<int64_t>(eng.frame_count());
    e.wait_step = eng.physics_step_count();
    // Waiting for the end of a frame from inside that frame's end means the next one.
    if (w.kind == WaitKind::EndOfFrame && eng.phase() != Engine::Phase::EndOfFrame)
        e.wait_frame -= 1;
}

void RoutineScheduler::run(RoutineEntry& e) {
    depth_++;
    e.wait = WaitKind::None;
    e.handle.resume();
    depth_--;
    collect();
}

RoutineEntry* RoutineScheduler::find(uint64_t id) const {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineScheduler::mark_done(RoutineEntry& e) {
    e.done = true;
    ended_ = true;
}

// Only flags change and entries_ keeps its size, so callers can loop over entries_ while calling
// this.
void RoutineScheduler::stop_entry(RoutineEntry& e) {
    if (e.stopped) return;
    e.stopped = true;
    ended_ = true;
    for (auto& other : entries_)
        if (other->parent == &e) stop_entry(*other);
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (RoutineEntry* e = find(handle.id)) {
        RoutineEntry* parent = e->parent;
        stop_entry(*e);
        // A parent waiting on a stopped child carries on at its next chance.
        if (parent && !parent->stopped && parent->wait == WaitKind::Child) {
            // Turned into a frame wait because no resume pass picks up a Child wait.
            parent->wait = WaitKind::Frame;
            parent->wait_frame = static_cast<int64_t>(Engine::get().frame_count());
        }
        collect();
    }
}

void RoutineScheduler::stop_owner(const Component* owner) {
    // Routines started without an owner store null, so going on would stop all of those.
    if (!owner) return;
    for (auto& e : entries_)
        if (e->owner == owner) stop_entry(*e);
    collect();
}

void RoutineScheduler::stop_all() {
    for (auto& e : entries_) stop_entry(*e);
    collect();
}

bool RoutineScheduler::is_running(RoutineHandle handle) const {
    RoutineEntry* e = find(handle.id);
    return e && !e->done && !e->stopped;
}

size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](auto& e) { return !e->done && !e->stopped; });
}

void RoutineScheduler::collect() {
    if (depth_ > 0 || !ended_) return;
    ended_ = false;
    auto dead = [](auto& e) { return e->done || e->stopped; };
    for (auto& e : entries_)
        if (dead(e) && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    // Children point at parents; both are gone together or the child outlived a finished parent.
    for (auto& e : entries_)
        if (e->parent && (e->parent->done || e->parent->stopped)) e->parent = nullptr;
    // Comes last because the loop above reads flags through parent pointers into entries freed
    // here.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

template <class Pred>
void RoutineScheduler::resume_where(Pred pred) {
    size_t n = entries_.size();
    // Ids are gathered before anything resumes, so a routine started or put back to waiting during
    // this pass is left for a later one. One resumed routine may stop another in the list, hence
    // the second check of the flags.
    std::vector<uint64_t> ready;
    for (size_t i = 0; i < n; i++) {
        RoutineEntry& e = *entries_[i];
        if (!e.done && !e.stopped && pred(e)) ready.push_back(e.id);
    }
    for (uint64_t id : ready) {
        RoutineEntry* e = find(id);
        if (!e || e->done || e->stopped) continue;
        depth_++;
        e->wait = WaitKind::None;
        // Cleared before resuming, since the routine may reach a new wait_until inside resume and
        // that condition must survive.
        e->condition = nullptr;
        e->handle.resume();
        depth_--;
    }
    collect();
}

void RoutineScheduler::resume_physics_step() {
    uint64_t step = Engine::get().physics_step_count();
    resume_where(
        [&](RoutineEntry& e) { return e.wait == WaitKind::PhysicsStep && step > e.wait_step; });
}

void RoutineScheduler::resume_frame() {
    Engine& eng = Engine::get();
    int64_t frame = static_cast<int64_t>(eng.frame_count());
    double now = eng.time();
    resume_where([&](RoutineEntry& e) {
        if (frame <= e.wait_frame) return false;
        switch (e.wait) {
            case WaitKind::Frame:
                return true;
            case WaitKind::Seconds:
                // The tolerance accepts a time that rounding left a hair short: 2.4999999995
                // reaches a wake time of 2.5.
                return now + 1e-9 >= e.wake_time;
            case WaitKind::Until:
                return !e.condition || e.condition();
            default:
                return false;
        }
    });
}

void RoutineScheduler::resume_end_of_frame() {
    int64_t frame = static_cast<int64_t>(Engine::get().frame_count());
    resume_where(
        [&](RoutineEntry& e) { return e.wait == WaitKind::EndOfFrame && frame > e.wait_frame; });
}

}  // namespace hw
