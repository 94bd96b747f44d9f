#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>

namespace hw {

class Component;
class RoutineScheduler;
struct RoutineEntry;

// A timed routine: a C++20 coroutine that waits with `co_await` on one of the waits below or on
// another Routine (which then runs as its child). Start it with Component::start_routine or
// RoutineScheduler::start; it runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a child of the awaiting one; the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

    // Hands the coroutine over to whoever runs it.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Seconds, Frame, PhysicsStep, EndOfFrame, Until, Child };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits until at least this much game time has passed; resumes in a later frame's step phase.
inline WaitAwaiter wait_seconds(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
inline WaitAwaiter next_frame() {
    return {WaitKind::Frame, 0, {}};
}
inline WaitAwaiter next_physics_step() {
    return {WaitKind::PhysicsStep, 0, {}};
}
// Resumes after rendering of the current frame (text sizes are known then).
inline WaitAwaiter end_of_frame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Checked once per frame after the per-frame steps; resumes in the first frame it holds.
inline WaitAwaiter wait_until(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace hw
