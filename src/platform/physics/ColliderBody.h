// A collider's side in the Bullet world. Internal to physics; the only header that names Bullet
// types besides the .cpp files.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "platform/physics/WorldShape.h"

namespace platform {
class Collider;
}

namespace platform::detail {

struct ColliderBody {
    Collider* owner = nullptr;
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    WorldShape placed;               // what Bullet holds now
    // What the last look at the collider saw: the transform stamp then and its settings. While
    // neither moved its world shape is what was computed then, so it is not computed again.
    std::uint64_t lookedAt = 0;
    ShapeSettings lookedSettings;
    Vector3 boxMin, boxMax;          // the world box around `placed`
    Vector3 roomMin, roomMax;        // the wider box the tree holds for it
    int looseIndex = -1;             // in the world's loose list, -1 while the tree's box holds it
    Vector3 sweepFromCenter;         // where the path of the coming step begins
    Quaternion sweepFromRotation;
    std::uint64_t serial = 0;        // new on each entry into the world; 0 while out of it
    int slot = -1;

    bool inWorld() const { return serial != 0; }
    bool loose() const { return looseIndex >= 0; }
};

inline ColliderBody& BodyOf(const btCollisionObject& object) {
    return *static_cast<ColliderBody*>(object.getUserPointer());
}

inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), btVector3(position.x, position.y, position.z));
}

inline Vector3 FromBullet(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

}  // namespace platform::detail
