/*
 * Looks the object's name up in the shared list in Awake() and adds it only in Start(), so an
 * object does not find its own entry.
 */
#include "enemies/effects/DoNotDestroyOnLoad_perName.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

using namespace platform;

void DoNotDestroyOnLoad_perName::Awake() {
    if (std::find(list.begin(), list.end(), gameObject().name) != list.end()) Destroy(&gameObject());
}

void DoNotDestroyOnLoad_perName::Start() {
    DontDestroyOnLoad(&gameObject());
    list.push_back(gameObject().name);
}
