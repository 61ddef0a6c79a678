// Timed routines: C++20 coroutines that a component starts and the main loop resumes.
//
//   platform::Routine BlinkCo() {
//       for (;;) { Toggle(); co_await platform::WaitSeconds(0.5f); }
//   }
//
// Waits: NextFrame (step 4 of the next frame), WaitSeconds (scaled time), WaitRealtime (real
// time), EndOfFrame (step 7 of this frame), WaitUntil(pred) (checked once a frame from the next
// frame on), another Routine (runs as a child of the same owner) or a RoutineHandle (until it ends).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Routine;

/// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool running() const;
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;       // Seconds / Realtime: how long
    double elapsed = 0;       // accumulated since the wait began
    std::int64_t frame = 0;   // the frame in which the wait began (EndOfFrame: the frame it may resume in)
    std::function<bool()> until;
};

struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

/// Arms the wait of the routine behind `h` as it suspends.
void Arm(RoutineCoro h, WaitKind kind, double seconds = 0, std::function<bool()> until = {});

struct ChildAwaiter {
    Routine* child;
    RoutineHandle started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(RoutineCoro parent);
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    Wait wait;
    const void* owner = nullptr;
    std::exception_ptr error;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <class A>
    A&& await_transform(A&& awaiter) noexcept { return std::forward<A>(awaiter); }
    ChildAwaiter await_transform(Routine&& child) noexcept { return ChildAwaiter{&child, {}}; }
    ChildAwaiter await_transform(Routine& child) noexcept { return ChildAwaiter{&child, {}}; }
};

}  // namespace detail

/// The return type of a routine body. Hand it to StartRoutine; an unstarted one is simply freed.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    explicit Routine(detail::RoutineCoro h) : coro_(h) {}
    Routine(Routine&& o) noexcept : coro_(std::exchange(o.coro_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives the coroutine to the scheduler.
    detail::RoutineCoro release() { return std::exchange(coro_, {}); }

private:
    detail::RoutineCoro coro_;
};

/// Base of the simple waits: suspends and arms one kind of wait.
template <detail::WaitKind Kind>
struct BasicWait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const { detail::Arm(h, Kind, seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame : BasicWait<detail::WaitKind::NextFrame> {};
struct EndOfFrame : BasicWait<detail::WaitKind::EndOfFrame> {};
/// Scaled game time: never resumes while the time scale is 0; t <= 0 resumes next frame.
struct WaitSeconds : BasicWait<detail::WaitKind::Seconds> {
    explicit WaitSeconds(double t) { seconds = t; }
};
/// Real time, whatever the time scale.
struct WaitRealtime : BasicWait<detail::WaitKind::Realtime> {
    explicit WaitRealtime(double t) { seconds = t; }
};
/// Resumes in the first later frame (step 4) in which pred() holds. Derive to return a value.
/// Inside the co_await expression let pred capture only pointers and references (or name the
/// wait first: `const WaitUntil done{pred}; co_await done;`): GCC 12 destroys the temporaries of
/// a co_await expression twice, so a captured shared_ptr is released twice and its object freed.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const { detail::Arm(h, detail::WaitKind::Until, 0, pred); }
    void await_resume() const noexcept {}
};

inline WaitUntil operator co_await(RoutineHandle h) {
    return WaitUntil{[h] { return !h.running(); }};
}

}  // namespace platform
