/*
 * Starts one routine on creation that waits lifeTime seconds and then destroys the whole object,
 * not just this component.
 */
#include "enemies/effects/AutoDestroy.h"

#include "platform/scene/GameObject.h"

using namespace platform;

void AutoDestroy::Start() { StartRoutine(RemoveCo()); }

Routine AutoDestroy::RemoveCo() {
    co_await WaitSeconds(lifeTime);
    Destroy(&gameObject());
}
