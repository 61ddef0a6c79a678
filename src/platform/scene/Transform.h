// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are relative to the parent; world values are computed through the parents.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    /// The product of the scales up the hierarchy (exact when no parent is rotated and skewed).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its forward axis points along `direction`.
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    /// Euler angles in degrees, applied in the object's own axes (Self) or the world's.
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    /// Moves along the object's own axes (Self) or the world's.
    void Translate(Vector3 offset, Space space = Space::Self);
    /// Points forward at the target with `worldUp` as up.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Rotation only; scale does not apply.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    /// A parent inside this object's own subtree is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    /// A descendant by name; "a/b" walks a path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    /// Change stamps, so that caches of world placements can tell what moved: every change of a
    /// transform's local placement or parent takes a new stamp, larger than all before it.
    /// The stamp of the latest change of any transform.
    static std::uint64_t lastChange() { return lastChange_; }
    /// The latest stamp of this transform and its parents: the world placement is unchanged
    /// since a moment when lastChange() was at least this.
    std::uint64_t lastChangeUpTheChain() const {
        std::uint64_t latest = changed_;
        for (const Transform* t = parent_; t; t = t->parent_) latest = std::max(latest, t->changed_);
        return latest;
    }

private:
    friend class GameObject;
    friend struct detail_access;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    void Touch() { changed_ = ++lastChange_; }
    std::uint64_t changed_ = ++lastChange_;
    static inline std::uint64_t lastChange_ = 0;

    // World placements as last worked out, each with the stamp it was worked out at: while
    // nothing up the chain has changed since, the same sums would give the same bits again.
    // A stamp of 0 is older than every change, so a new transform starts with none.
    template <typename T>
    struct Cached {
        T value{};
        std::uint64_t at = 0;
    };
    bool Fresh(std::uint64_t at) const { return at != 0 && lastChangeUpTheChain() <= at; }
    mutable Cached<Vector3> position_;
    mutable Cached<Quaternion> rotation_;
    mutable Cached<Vector3> lossyScale_;
};

}  // namespace platform
