/*
 * Implements the public operations on scene objects and leaves the lifecycle work to
 * detail_access. Destroy only marks and queues its target, so pointers to it stay usable until the
 * queue is processed.
 */
#include "platform/scene/GameObject.h"

#include "platform/log/Log.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Access.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"

namespace platform {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return detail_access::NewObject(std::move(name), parent);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Stored before RefreshTree, which recomputes activeInHierarchy for the subtree from these
    // flags.
    activeSelf_ = value;
    detail_access::RefreshTree(*this);
}

void GameObject::SetLayer(std::string_view layerName) { layer = LayerMask::Define(layerName); }

Scene GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return SceneManager::SceneOfHandle(detail_access::SceneHandle(t->gameObject()));
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    detail_access::Attach(*this, std::move(component), hooks);
}

void Destroy(GameObject* object) {
    // The destroying() test keeps an object from being queued twice.
    if (!object || object->destroying() || !object->alive()) return;
    detail_access::MarkDestroying(*object);
    detail_access::S().destroyObjects.push_back(object);
}

void Destroy(Component* component) {
    if (!component || !component->alive()) return;
    // transform() dereferences its pointer unchecked, so the Transform has to last as long as its
    // object.
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    detail_access::MarkComponentDestroying(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The handle goes on the root, where scene() reads it, so passing a child keeps its whole
    // tree.
    detail_access::SetSceneHandle(object->transform().root().gameObject(), SceneManager::kDontDestroyOnLoadHandle);
}

}  // namespace platform
