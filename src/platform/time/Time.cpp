/*
 * Advances the shared frame clocks, either by a running frame or by a held one that moves only
 * real time.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realtimeSinceStartup += realSeconds;
    // Capped before scaling: a 2-second stall adds 2 to realtimeSinceStartup but 0.333 to
    // unscaledTime, and 0.666 to time at timeScale 2.
    unscaledDeltaTime = static_cast<float>(std::min(realSeconds, static_cast<double>(maximumDeltaTime)));
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}

void Time::BeginHeldFrame(double realSeconds) {
    realtimeSinceStartup += std::max(0.0, realSeconds);
    unscaledDeltaTime = deltaTime = 0.0f;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0;
    frameCount = 0;
}

}  // namespace platform
