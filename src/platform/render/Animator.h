// Animator: a small state machine of tweens. The controller (shared, built with the template)
// lists states, each with a length and tweens of position/rotation/scale/colour, and transitions
// taken when a trigger is set. Activation enters the first state (a controller set later starts at
// the next LateUpdate). States advance after Update (in LateUpdate) on scaled time unless
// updateMode says unscaled; the frame a transition is taken shows the new state's first pose.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Tween.h"
#include "platform/scene/Component.h"

namespace platform {

struct AnimatorState {
    std::string name;
    float length = 1.0f;      // seconds at speed 1
    bool loop = false;
    std::vector<Tween> tweens;
    std::string next;         // entered when a non-looping state ends; "" stays at its end
};

struct AnimatorTransition {
    std::string from;         // "" for any state
    std::string trigger;
    std::string to;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(const std::string& stateName) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// Sets the trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    /// The latest triggers set since the component was created, oldest first: at most the last
    /// kTriggerHistory (a turret shooting all game long must not grow it without end).
    const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }
    static constexpr std::size_t kTriggerHistory = 64;

    /// Jumps to the state (unknown names are ignored with a message).
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    /// "" before a controller is set.
    const std::string& currentStateName() const { return stateName_; }
    bool IsInState(const std::string& stateName) const { return stateName_ == stateName; }
    /// Time in the state over its length; grows past 1 in a looping state (1.5 = halfway through the second loop).
    float normalizedTime() const { return normalizedTime_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Enter(const AnimatorState& state, float normalizedTime);
    void ApplyPose() const;
    const AnimatorState* current() const;
    bool TakeTransition();

    std::set<std::string> triggers_;
    std::vector<std::string> triggerHistory_;
    std::string stateName_;
    float normalizedTime_ = 0.0f;
    const AnimatorController* started_ = nullptr;  // the controller the state belongs to
};

}  // namespace platform
