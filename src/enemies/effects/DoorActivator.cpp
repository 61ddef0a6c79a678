/*
 * Takes the door through one cycle: an entry plays the first clip and sets collide, which lets
 * Update() count up to the second.
 */
#include "enemies/effects/DoorActivator.h"

#include "platform/render/Animation.h"
#include "platform/time/Time.h"

using namespace platform;

void DoorActivator::Start() { AnimatorEffect = GetComponent<Animation>(); }

void DoorActivator::OnTriggerEnter(Collider&) {
    if (timer != 0) return;
    AnimatorEffect->Play(AnimPlay->name);
    collide = true;
}

void DoorActivator::Update() {
    if (!collide) return;
    // Once above 0, the timer makes OnTriggerEnter() return early until the reset puts it back to
    // 0.
    timer += Time::deltaTime;
    if (timer <= TimeToReset) return;
    AnimatorEffect->Play(AnimReset->name);
    timer = 0;
    collide = false;
}
