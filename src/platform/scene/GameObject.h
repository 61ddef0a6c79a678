// GameObject: a named node of the scene with a Transform, a tag, a layer and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {

class Component;
class Transform;
class GameObject;

namespace detail {
// Hierarchy walks for the templates below, which must not need Transform to be complete.
Transform* ParentOf(const Transform& t);
int ChildCountOf(const Transform& t);
GameObject& ChildObjectOf(const Transform& t, int index);
GameObject& OwnerOf(const Transform& t);
enum HookBits : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
template <class T>
std::uint8_t HooksOf();
}  // namespace detail

class GameObject : public Object {
public:
    /// Creates an active object at the origin of the active scene (under `parent` if given).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    /// True when it and all its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable/OnDisable (and first Awakes) of the whole subtree before returning.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Sets the layer by name, defining the name if it is new.
    void SetLayer(std::string_view layerName);
    Scene scene() const;

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        Attach(std::move(owned), detail::HooksOf<T>());
        return raw;
    }
    template <class T> T* GetComponent() const;
    /// Self first, then the ancestors.
    template <class T> T* GetComponentInParent() const;
    /// Self first, then the descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Marked for destruction (it is removed at the end of the frame).
    bool destroying() const { return destroying_; }

private:
    friend class Transform;
    friend struct detail_access;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool constructing_ = false;  // built by a template or scene builder: hooks wait for the build to end
    bool destroying_ = false;
    bool inUi_ = false;          // has (or had) a component that counts as UI
    int sceneHandle_ = 0;        // meaningful on roots; children belong to their root's scene
};

/// Destroys the object (with its children) or component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace platform

#include "platform/scene/Component.h"

namespace platform {

namespace detail {
// A hook counts as overridden when &T::Hook no longer names Component's own.
template <class T>
std::uint8_t HooksOf() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kLateUpdate;
    return bits;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = detail::ParentOf(*t))
        if (T* found = detail::OwnerOf(*t).template GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (int i = 0; i < detail::ChildCountOf(*transform_); ++i) {
        detail::ChildObjectOf(*transform_, i).CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

}  // namespace platform

#include "platform/scene/Transform.h"
