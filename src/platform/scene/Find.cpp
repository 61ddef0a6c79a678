/*
 * Linear searches that return the first match active in the hierarchy and not marked for
 * destruction, so their cost grows with the number of objects.
 */
#include "platform/scene/Find.h"

namespace platform {

GameObject* FindWithTag(std::string_view tag) {
    for (auto& go : detail::World::Objects())
        if (go->activeInHierarchy() && !go->destroying() && go->tag == tag) return go.get();
    return nullptr;
}

GameObject* FindByName(std::string_view name) {
    for (auto& go : detail::World::Objects())
        if (go->activeInHierarchy() && !go->destroying() && go->name == name) return go.get();
    return nullptr;
}

}  // namespace platform
