#pragma once
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace hw {

struct RoutineEntry {
    uint64_t id = 0;
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutineEntry* parent = nullptr;
    WaitKind wait = WaitKind::None;
    double wake_time = 0;
    int64_t wait_frame = 0;
    uint64_t wait_step = 0;
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
};

// Owns every running routine and resumes them at their points of the frame. Frames of ended or
// stopped routines are freed only when no routine is running, so a routine may stop itself,
// its parent or its owner safely.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle start(Routine routine, Component* owner = nullptr);
    void stop(RoutineHandle handle);
    void stop_owner(const Component* owner);
    void stop_all();
    bool is_running(RoutineHandle handle) const;
    size_t count() const;

    // Called by the loop at its points of the frame.
    void resume_physics_step();
    void resume_frame();
    void resume_end_of_frame();

    // Used by the waits themselves.
    RoutineEntry* adopt_child(Routine::Handle child, RoutineEntry* parent);
    void mark_waiting(RoutineEntry& entry, const WaitAwaiter& wait);
    void mark_done(RoutineEntry& entry);

private:
    RoutineEntry* find(uint64_t id) const;
    void stop_entry(RoutineEntry& entry);
    void run(RoutineEntry& entry);
    void collect();
    template <class Pred>
    void resume_where(Pred pred);

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    uint64_t next_id_ = 1;
    int depth_ = 0;
    // Some routine ended or was stopped since the last collection: most frames none does.
    bool ended_ = false;
};

}  // namespace hw
