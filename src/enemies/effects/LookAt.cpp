/*
 * Turns the object toward the target's current position every frame, searching by tag only when no
 * target is set.
 */
#include "enemies/effects/LookAt.h"

#include "platform/scene/Find.h"

using namespace platform;

void LookAt::OnEnable() {
    if (!target) target = FindWithTag("Player");
}

void LookAt::Update() { transform().LookAt(target->transform().position()); }
