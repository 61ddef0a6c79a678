// The routine and delayed-call scheduler the main loop drives. Owners are opaque: the scene
// layer passes its components and stops their routines on deactivation and destruction.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/routine/Routine.h"

namespace platform::Scheduler {

/// Runs the body at once up to its first wait, then keeps it until it ends or is stopped.
RoutineHandle Start(Routine routine, const void* owner);
/// Stops one routine; its body is destroyed at the wait where it stands. Harmless when ended.
void Stop(RoutineHandle handle);
/// Stops every routine of the owner.
void StopAll(const void* owner);
bool IsRunning(RoutineHandle handle);
std::size_t RunningCount(const void* owner);
std::size_t RunningCount();

/// Calls fn after `delay` seconds of scaled time (checked in step 4), unless cancelled.
void Invoke(std::function<void()> fn, double delay, const void* owner);
void CancelInvokes(const void* owner);
bool IsInvoking(const void* owner);

/// Step 4 of the frame: resume every routine whose wait is over, then due delayed calls.
void ResumeFrame();
/// Step 7 of the frame: resume routines waiting for the end of this frame.
void ResumeEndOfFrame();
/// Drops everything (tests, shutdown).
void Reset();

}  // namespace platform::Scheduler
