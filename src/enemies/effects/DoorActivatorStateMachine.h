// DoorActivatorStateMachine: the door of an animation state machine: an entry into the trigger
// fires "open", and the state machine decides what follows.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
}

class DoorActivatorStateMachine : public platform::Component {
public:
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<platform::Animator> DoorAnimator;  // on the same object
};
