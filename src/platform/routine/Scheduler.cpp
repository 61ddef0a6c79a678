/*
 * Keeps started coroutines and delayed calls in one shared State and advances them when the main
 * loop asks. A co_await calls Arm, which writes a Wait into the coroutine's promise; later passes
 * test that Wait and resume the body once it is due. A finished or stopped routine leaves an empty
 * entry behind, which Compact erases when no pass is walking the lists. Nothing here locks, so all
 * calls belong on one thread.
 */
#include "platform/routine/Scheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/time/Time.h"

namespace platform {
namespace {

using detail::RoutineCoro;
using detail::WaitKind;

// Float frame times summed over many frames drift by a few ulps; a wait of 1 s must not
// slip by a whole frame because 60 × (1/60) came out a hair short.
constexpr double kTimeTolerance = 1e-5;

struct Task {
    RoutineCoro coro;
    const void* owner;
    std::uint64_t id;
    bool running = false;  // its body is executing right now
    bool stopped = false;  // stop was asked while it was running
};

struct DelayedCall {
    std::function<void()> fn;
    const void* owner;
    double delay;
    double elapsed = 0;
    std::int64_t frame;
    bool cancelled = false;
};

struct State {
    std::vector<std::unique_ptr<Task>> tasks;
    std::unordered_map<std::uint64_t, Task*> byId;
    std::vector<DelayedCall> calls;
    // Ids start at 1 because 0 is the empty RoutineHandle.
    std::uint64_t nextId = 1;
    bool inEndOfFrame = false;
    int passDepth = 0;
};

State& S() {
    static State state;
    return state;
}

// Clears the id and the handle before destroy(), since destructors of the body's locals may call
// back into the scheduler and must find this routine already gone.
void Destroy(Task& t) {
    if (!t.coro) return;
    S().byId.erase(t.id);
    auto coro = std::exchange(t.coro, {});
    coro.destroy();
}

// Runs the body to its next wait; afterwards it is finished, stopped or armed again.
void Resume(Task& t) {
    t.running = true;
    t.coro.resume();
    t.running = false;
    // Copied out first because the promise dies with the coroutine in Destroy.
    std::exception_ptr error = t.coro.promise().error;
    if (t.coro.done() || t.stopped) Destroy(t);
    if (error) std::rethrow_exception(error);
}

bool Due(detail::Wait& w) {
    const std::int64_t frame = Time::frameCount;
    // The frame that armed the wait does not count towards it. WaitSeconds(0.5) armed in frame 10
    // with a deltaTime of 0.25 reaches 0.25 in frame 11 and 0.5 in frame 12, where it resumes.
    if (frame <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds:
            w.elapsed += Time::deltaTime;
            // Without the timeScale test a wait of 0 seconds would end while time is stopped, as 0
            // >= 0 holds.
            return Time::timeScale != 0.0f && w.elapsed + kTimeTolerance >= w.seconds;
        case WaitKind::Realtime:
            w.elapsed += Time::unscaledDeltaTime;
            return w.elapsed + kTimeTolerance >= w.seconds;
        case WaitKind::Until: return !w.until || w.until();
        case WaitKind::EndOfFrame:
        case WaitKind::None: return false;
    }
    return false;
}

void Compact() {
    auto& tasks = S().tasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](auto& t) { return !t->coro; }), tasks.end());
    auto& calls = S().calls;
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](auto& c) { return c.cancelled; }), calls.end());
}

// Resumes the tasks that existed when the pass began and whose wait `due` accepts.
template <class DueFn>
void Pass(DueFn due) {
    State& s = S();
    ++s.passDepth;
    // The count is fixed here, so routines started during the pass wait for a later one. Starting
    // one may reallocate the vector, but each Task has its own heap allocation, so t stays valid.
    const std::size_t count = s.tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        Task* t = s.tasks[i].get();
        if (t->coro && !t->running && due(t->coro.promise().wait)) Resume(*t);
    }
    if (--s.passDepth == 0) Compact();
}

void RunDueCalls() {
    State& s = S();
    const std::size_t count = s.calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall& c = s.calls[i];
        if (c.cancelled || Time::frameCount <= c.frame) continue;
        c.elapsed += Time::deltaTime;
        if (Time::timeScale == 0.0f || c.elapsed + kTimeTolerance < c.delay) continue;
        c.cancelled = true;  // spent; a call may schedule new ones, so take the function out first
        auto fn = std::move(c.fn);
        fn();
    }
}

}  // namespace

void detail::Arm(RoutineCoro h, WaitKind kind, double seconds, std::function<bool()> until) {
    Wait& w = h.promise().wait;
    w.kind = kind;
    w.seconds = seconds;
    w.elapsed = 0;
    w.frame = Time::frameCount;
    // Armed in step 4 of frame 10, the wait ends in step 7 of frame 10; armed during that
    // end-of-frame pass, it ends in frame 11.
    if (kind == WaitKind::EndOfFrame) w.frame = S().inEndOfFrame ? Time::frameCount + 1 : Time::frameCount;
    w.until = std::move(until);
}

// The child gets the parent's owner, so StopAll reaches both. Its task sits behind the parent's in
// the list, so when it finishes in ResumeFrame of frame 20 the parent has already been checked and
// resumes in frame 21.
bool detail::ChildAwaiter::await_suspend(RoutineCoro parent) {
    started = Scheduler::Start(std::move(*child), parent.promise().owner);
    if (!started.running()) return false;  // the child ended in its first step
    RoutineHandle h = started;
    Arm(parent, WaitKind::Until, 0, [h] { return !h.running(); });
    return true;
}

Routine detail::RoutinePromise::get_return_object() { return Routine(RoutineCoro::from_promise(*this)); }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (coro_) coro_.destroy();
        coro_ = std::exchange(o.coro_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (coro_) coro_.destroy();
}

bool RoutineHandle::running() const { return Scheduler::IsRunning(*this); }

namespace Scheduler {

RoutineHandle Start(Routine routine, const void* owner) {
    RoutineCoro coro = routine.release();
    if (!coro) return {};
    State& s = S();
    coro.promise().owner = owner;
    auto task = std::make_unique<Task>(Task{coro, owner, s.nextId++});
    Task* t = task.get();
    s.tasks.push_back(std::move(task));
    s.byId[t->id] = t;
    RoutineHandle handle{t->id};
    Resume(*t);
    if (s.passDepth == 0 && !t->coro) Compact();
    return handle;
}

void Stop(RoutineHandle handle) {
    auto it = S().byId.find(handle.id);
    if (it == S().byId.end()) return;
    Task& t = *it->second;
    // A coroutine must not be destroyed while it executes, so it is only flagged here; Resume
    // frees it once it suspends.
    if (t.running) t.stopped = true;
    else Destroy(t);
}

void StopAll(const void* owner) {
    for (auto& t : S().tasks) {
        if (!t->coro || t->owner != owner) continue;
        if (t->running) t->stopped = true;
        else Destroy(*t);
    }
}

bool IsRunning(RoutineHandle handle) {
    auto it = S().byId.find(handle.id);
    return it != S().byId.end() && !it->second->stopped;
}

std::size_t RunningCount(const void* owner) {
    return std::count_if(S().tasks.begin(), S().tasks.end(),
                         [owner](auto& t) { return t->coro && !t->stopped && t->owner == owner; });
}

std::size_t RunningCount() { return S().byId.size(); }

void Invoke(std::function<void()> fn, double delay, const void* owner) {
    S().calls.push_back(DelayedCall{std::move(fn), owner, delay, 0, Time::frameCount});
}

void CancelInvokes(const void* owner) {
    for (auto& c : S().calls)
        if (c.owner == owner) c.cancelled = true;
}

bool IsInvoking(const void* owner) {
    return std::any_of(S().calls.begin(), S().calls.end(), [owner](auto& c) { return !c.cancelled && c.owner == owner; });
}

void ResumeFrame() {
    Pass([](detail::Wait& w) { return w.kind != WaitKind::EndOfFrame && Due(w); });
    // A routine started by a delayed call may end in its first step. With the depth at 0, Start
    // would then run Compact and shift the calls that RunDueCalls is indexing.
    ++S().passDepth;
    RunDueCalls();
    if (--S().passDepth == 0) Compact();
}

void ResumeEndOfFrame() {
    S().inEndOfFrame = true;
    Pass([](detail::Wait& w) { return w.kind == WaitKind::EndOfFrame && w.frame <= Time::frameCount; });
    S().inEndOfFrame = false;
}

// nextId keeps counting, so a handle from before the reset cannot match a routine started later.
void Reset() {
    State& s = S();
    for (auto& t : s.tasks) Destroy(*t);
    s.tasks.clear();
    s.byId.clear();
    s.calls.clear();
    s.passDepth = 0;
    s.inEndOfFrame = false;
}

}  // namespace Scheduler
}  // namespace platform
