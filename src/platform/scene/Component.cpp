/*
 * Forwards a component's calls to its GameObject, to the lifecycle code for the enabled flag, and
 * to the Scheduler, which gets `this` as owner so that routines and delayed calls can be stopped
 * per component.
 */
#include "platform/scene/Component.h"

#include "platform/routine/Scheduler.h"
#include "platform/scene/Access.h"
#include "platform/scene/World.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Repeating the current value calls no hook. The flag is written before Refresh, which works
    // from the flags.
    detail_access::NoteChange(*gameObject_);
    enabled_ = value;
    detail_access::Refresh(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->tag == tag; }

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine cannot run on an inactive or dying object; its body is freed unstarted.
    if (!gameObject_->activeInHierarchy() || destroying_) return {};
    return Scheduler::Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Scheduler::Stop(handle); }

void Component::StopAllRoutines() { Scheduler::StopAll(this); }

void Component::Invoke(std::function<void()> fn, float delay) {
    // Unlike StartRoutine, this accepts an inactive object; only a component already marked for
    // destruction drops fn.
    if (destroying_) return;
    Scheduler::Invoke(std::move(fn), delay, this);
}

void Component::CancelInvoke() { Scheduler::CancelInvokes(this); }

bool Component::IsInvoking() const { return Scheduler::IsInvoking(this); }

}  // namespace platform
