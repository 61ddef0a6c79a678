/*
 * Stores placement relative to the parent and derives world values by going up the parent chain.
 * World setters convert their argument to local values and call Touch(), which takes a new stamp
 * from one counter shared by every transform. World getters reuse their cached answer until a
 * newer stamp appears on the transform or an ancestor.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/Access.h"
#include "platform/scene/World.h"

namespace platform {

Transform* detail::ParentOf(const Transform& t) { return t.parent(); }
int detail::ChildCountOf(const Transform& t) { return t.childCount(); }
GameObject& detail::ChildObjectOf(const Transform& t, int index) { return t.GetChild(index)->gameObject(); }
GameObject& detail::OwnerOf(const Transform& t) { return t.gameObject(); }

// Colliders, steering and the camera ask for the same world placement several times a frame, and
// most of them sit a few parents deep: each answer is kept until something up the chain moves.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Worked out at stamp 7, the value survives an unrelated transform taking 8; once a parent
    // takes 9, it is recomputed and stored with the current stamp.
    if (!Fresh(position_.at)) position_ = {parent_->TransformPoint(localPosition_), lastChange_};
    return position_.value;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!Fresh(rotation_.at)) rotation_ = {parent_->rotation() * localRotation_, lastChange_};
    return rotation_.value;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world).normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!Fresh(lossyScale_.at)) lossyScale_ = {Vector3::Scale(parent_->lossyScale(), localScale_), lastChange_};
    return lossyScale_.value;
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion turn = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, rotate, then move: unrotated, with scale 2 and position 5, local 3 becomes 11. Each
    // parent then does the same.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse, outermost parent first. An axis with zero scale cannot be
    // undone and yields 0.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A parent inside this subtree would close a loop, and the walks up the parents would never
    // end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
    // Read before relinking, because these values depend on the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float v, float s) { return s == 0.0f ? v : v / s; };
        // World scale 6 under a parent of scale 2 gives local 3; a zero parent axis keeps the
        // world value.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        Touch();
    }
    detail::World::OnReparented(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    std::string_view head = path.substr(0, path.find('/'));
    for (Transform* child : children_) {
        if (child->gameObject().name != head) continue;
        if (head.size() == path.size()) return child;
        // For "a/b", the child "a" searches its own children for "b"; on failure the next sibling
        // named "a" is tried.
        if (Transform* found = child->Find(path.substr(head.size() + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    detail_access::NoteChange(gameObject());
    auto& sib = parent_->children_;
    std::erase(sib, this);
    // Clamped after the removal: of 3 siblings 2 remain, so index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

}  // namespace platform
