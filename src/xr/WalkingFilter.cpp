/*
 * Reads the acceleration on each fixed update and judges movement from accY alone. Recent readings
 * above upperLiM and below lowerLiM, close enough in time, count as walking while the derivative
 * is low; a high derivative starts a jump instead.
 */
#include "xr/WalkingFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/time/Time.h"

using namespace platform;

// The sentinels 500 and 1000 lie 500 s apart, so two expired readings never count as walking.
void WalkingFilter::Start() {
    LOWtime = 500;
    UPtime = 1000;
    elapsed = 0;
    Invoke([this] { restartMax(); }, 2);
}

void WalkingFilter::FixedUpdate() {
    const Vector3 a = Input::acceleration();
    accX = a.x, accY = a.y, accZ = a.z;
    if (debugAccelerationOn) accY = -debugAcc;

    elapsed += Time::fixedDeltaTime;
    // The slope is taken over the summed time: a change of 0.5 in 0.25 s gives 2. Between samples
    // Dacc keeps its last value.
    if (elapsed > deltaDerivative) {
        acc_j = accY;
        Dacc = std::fabs((accY - acc_j_1) / elapsed);
        max = std::max(Dacc, max);
        elapsed = 0;
        acc_j_1 = accY;
    }
    const double now = Time::fixedTime;
    if (accY > upperLiM) UPtime = now;
    else if (now - UPtime > walkMinTime) UPtime = 1000;
    if (accY < lowerLiM) LOWtime = now;
    else if (now - LOWtime > walkMinTime) LOWtime = 500;

    if (std::fabs(UPtime - LOWtime) < walkMinTime && Dacc < derivativeThreshold) move(accY);
    if (Dacc > derivativeThreshold && !jumping) jump();
}

void WalkingFilter::move(float /*v*/) { ++steps_; }

void WalkingFilter::jump() {
    Invoke([this] { stopJump(); }, timeJump);
    jumping = true;
}
