/*
 * Steps the ratio up to growthBound and then down to shrinkBound, writing it to all three axes of
 * the target once per frame.
 */
#include "enemies/effects/Pulsate.h"

#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

using namespace platform;

Routine Pulsate::Pulse() {
    // The time scale is read only between full cycles, so a pause in mid-pulse takes effect after
    // shrinkBound is reached.
    while (Time::timeScale != 0) {
        for (float bound : {growthBound, shrinkBound}) {
            while (currentRatio != bound) {
                currentRatio = Mathf::MoveTowards(currentRatio, bound, approachSpeed);
                targetGo->transform().SetLocalScale({currentRatio, currentRatio, currentRatio});
                co_await EndOfFrame{};
            }
        }
    }
}
