/*
 * Fetches the Animator once in Start() and turns each trigger entry into its "open" trigger.
 */
#include "enemies/effects/DoorActivatorStateMachine.h"

#include "platform/render/Animator.h"

using namespace platform;

void DoorActivatorStateMachine::Start() { DoorAnimator = GetComponent<Animator>(); }

void DoorActivatorStateMachine::OnTriggerEnter(Collider&) { DoorAnimator->SetTrigger("open"); }
