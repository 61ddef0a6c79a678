/*
 * Runs one named state at a time and writes its tweens to the object's transform. LateUpdate first
 * restarts in the first state if the controller was replaced, then tries the transitions, and only
 * when none is taken adds the frame's time. The state is kept by name and looked up in the
 * controller on each use. OnEnable clears the triggers, so one set before activation is lost.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Fifty steps of 0.02 s must finish a one-second state, float sums notwithstanding.
constexpr float kEndTolerance = 1e-5f;

}  // namespace

// The first of duplicate names wins. The pointer leads into the states vector and holds only while
// that vector is unchanged.
const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    // Setting a trigger twice before it is consumed leaves one entry here, so it drives one
    // transition, while the history records both.
    triggers_.insert(name);
    if (triggerHistory_.size() == kTriggerHistory) triggerHistory_.erase(triggerHistory_.begin());
    triggerHistory_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
    if (!state) {
        Log::Warning("Animator on " + gameObject().name + ": no state \"" + stateName + "\"");
        return;
    }
    Enter(*state, normalizedTime);
}

// Like a freshly loaded controller: every activation starts in the default state with no triggers.
void Animator::OnEnable() {
    triggers_.clear();
    started_ = nullptr;
    if (controller && !controller->states.empty()) Enter(controller->states.front(), 0);
}

const AnimatorState* Animator::current() const {
    return controller ? controller->FindState(stateName_) : nullptr;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    // Recording the controller here lets a Play call on a newly set controller stand; otherwise
    // the next LateUpdate would put it back in the first state.
    started_ = controller.get();
    stateName_ = state.name;
    normalizedTime_ = normalizedTime;
    ApplyPose();
}

// The first transition in the list from this state (or any state) whose trigger is set.
bool Animator::TakeTransition() {
    for (const AnimatorTransition& t : controller->transitions) {
        if (!t.from.empty() && t.from != stateName_) continue;
        if (!triggers_.count(t.trigger)) continue;
        const AnimatorState* to = controller->FindState(t.to);
        // An unknown target leaves the trigger set and the search goes on.
        if (!to) continue;
        triggers_.erase(t.trigger);
        Enter(*to, 0);
        return true;
    }
    return false;
}

void Animator::LateUpdate() {
    if (!controller || controller->states.empty()) return;
    if (started_ != controller.get()) Enter(controller->states.front(), 0);
    if (TakeTransition()) return;  // a new state shows its first pose in the frame it is entered
    const AnimatorState* state = current();
    if (!state) return;
    const float dt = (updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    // With length 0.5, a 0.02 s frame adds 0.04. A zero length counts as one whole pass, avoiding
    // the division.
    normalizedTime_ += state->length > 0 ? dt / state->length : 1.0f;
    if (!state->loop && normalizedTime_ >= 1.0f - kEndTolerance) {
        normalizedTime_ = 1.0f;
        // The end pose is written before the next state is entered, so properties the next state
        // doesn't tween keep their final values. Time past the end is dropped: 0.98 + 0.04 becomes
        // 1, and the next state starts at 0.
        ApplyPose();
        if (const AnimatorState* next = state->next.empty() ? nullptr : controller->FindState(state->next)) Enter(*next, 0);
        return;
    }
    ApplyPose();
}

void Animator::ApplyPose() const {
    const AnimatorState* state = current();
    if (!state) return;
    // A looping 1.5 gives 0.5, and -0.25 gives 0.75.
    const float f = state->loop ? normalizedTime_ - std::floor(normalizedTime_) : Mathf::Clamp01(normalizedTime_);
    for (const Tween& tween : state->tweens) {
        if (tween.property == TweenProperty::Color)
            ApplyTweenColor(transform(), tween.path, Color::Lerp(tween.fromColor, tween.toColor, f));
        else
            ApplyTweenValue(transform(), tween.path, tween.property, Vector3::LerpUnclamped(tween.from, tween.to, f));
    }
}

}  // namespace platform
