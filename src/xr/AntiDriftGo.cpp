/*
 * Turns the object a little each frame at the rate measured by AntiDrift, leaving its other two
 * angles unchanged.
 */
#include "xr/AntiDriftGo.h"

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "xr/AntiDrift.h"

using namespace platform;

Routine AntiDriftGo::TakeOverRateCo() {
    co_await WaitSeconds(1);
    if (AntiDrift::instance) driftValue = AntiDrift::instance->driftValue;
}

void AntiDriftGo::Update() {
    const Vector3 e = transform().localEulerAngles();
    // A rate of 2 adds 0.04 degrees in a frame of 0.02 seconds.
    transform().SetLocalEulerAngles({e.x, e.y + driftValue * Time::deltaTime, e.z});
}
