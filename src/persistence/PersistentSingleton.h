// The singleton rule of the managers that live for the whole run: the first one publishes
// itself and keeps its object across scene loads; a later copy (a scene carrying one loaded
// again) destroys its own object.
#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

/// Applies the rule for `self` on creation; true when `self` is the published one.
template <class T>
bool PublishOrDestroy(platform::Ref<T>& slot, T* self) {
    if (slot) {
        platform::Destroy(&self->gameObject());
        return false;
    }
    slot = self;
    platform::DontDestroyOnLoad(&self->gameObject());
    return true;
}
