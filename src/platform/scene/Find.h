// Looking objects up in the loaded scenes (persistent objects included), in creation order.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

/// The first component of type T on an active object, or nullptr.
template <class T>
T* FindObjectOfType() {
    for (auto& go : detail::World::Objects()) {
        if (!go->activeInHierarchy() || go->destroying()) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& go : detail::World::Objects()) {
        if ((!includeInactive && !go->activeInHierarchy()) || go->destroying()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

/// The first active object with the tag, or nullptr.
GameObject* FindWithTag(std::string_view tag);
/// The first active object with the name, or nullptr.
GameObject* FindByName(std::string_view name);

}  // namespace platform
