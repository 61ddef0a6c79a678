// Component: behaviour attached to a GameObject. Override the hooks you need; the engine calls
// them as the lifecycle rules say (Awake once when first active, OnEnable/OnDisable as the
// component's enabled flag and its object's activeInHierarchy change, Start once before the first
// Update or FixedUpdate, Update/FixedUpdate/LateUpdate every frame or physics step while enabled
// and active, OnDestroy at the end of the frame of Destroy).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Calls OnEnable/OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(const std::string& tag) const;

    /// Runs the body at once up to its first wait. Deactivating or destroying the object stops it;
    /// disabling the component does not.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Calls fn after `delay` seconds of scaled time; survives deactivation, dropped on destroy.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Another collider began to overlap one of this object's colliders (at least one is a trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    Component() = default;
    /// For the UI's layout component: changes on and above its object count as UI changes.
    void CountAsUi() { countsAsUi_ = true; }

private:
    friend class GameObject;
    friend struct detail_access;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroying_ = false;
    bool removed_ = false;         // about to be freed; engine lists drop it
    std::uint8_t hooks_ = 0;       // which per-frame hooks the concrete type overrides
    bool countsAsUi_ = false;
};

}  // namespace platform

#include "platform/scene/GameObject.h"

namespace platform {

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
