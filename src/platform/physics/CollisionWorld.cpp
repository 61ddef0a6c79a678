#include "platform/physics/CollisionWorld.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"

namespace platform::detail {
namespace {

// Bullet dislikes shapes of no size; anything thinner than this is treated as this thin.
constexpr btScalar kThinnest = btScalar(1e-4);
// Bullet rounds box corners by the margin; keep it small against the box so thin boxes stay boxes.
constexpr btScalar kBoxMargin = btScalar(0.04);

std::unique_ptr<btConvexShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(btScalar(s.radius), kThinnest));
        case ShapeKind::Box: {
            btVector3 half(std::max(btScalar(s.halfExtents.x), kThinnest), std::max(btScalar(s.halfExtents.y), kThinnest),
                           std::max(btScalar(s.halfExtents.z), kThinnest));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * btScalar(0.25)));
            return box;
        }
        case ShapeKind::Capsule: {
            const btScalar radius = std::max(btScalar(s.radius), kThinnest), length = btScalar(2 * s.halfHeight);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
    }
    return nullptr;
}

}  // namespace

// The broadphase serves as a tree of boxes for queries only. Bullet's own pair finding would list
// every overlapping pair of moving colliders each step, solid ones too, which nothing reports;
// the step asks the tree around each trigger instead.
struct CollisionWorld::Bullet {
    Bullet() { broadphase.m_deferedcollide = true; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

CollisionWorld& CollisionWorld::Get() {
    static CollisionWorld* world = new CollisionWorld();
    return *world;
}

CollisionWorld::CollisionWorld() : bullet_(std::make_unique<Bullet>()) {}

btCollisionWorld& CollisionWorld::bullet() { return bullet_->world; }

void CollisionWorld::Add(Collider& collider) {
    if (!collider.body_) collider.body_ = std::make_unique<ColliderBody>();
    ColliderBody& body = *collider.body_;
    if (body.inWorld()) return;
    body.owner = &collider;

    const WorldShape shape = collider.ComputeWorldShape();
    if (!body.shape || !shape.SameForm(body.placed)) body.shape = MakeShape(shape);
    body.placed = shape;
    body.object.setCollisionShape(body.shape.get());
    body.object.setWorldTransform(ToBullet(shape.center, shape.rotation));
    body.object.setUserPointer(&body);
    // Static: Bullet neither moves it nor refuses it for being large (level geometry may be huge).
    body.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    body.sweepFromCenter = shape.center;
    body.sweepFromRotation = shape.rotation;

    if (freeSlots_.empty()) {
        body.slot = static_cast<int>(slots_.size());
        slots_.push_back(&body);
    } else {
        body.slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[static_cast<std::size_t>(body.slot)] = &body;
    }
    body.serial = ++lastSerial_;
    bullet_->world.addCollisionObject(&body.object);
}

void CollisionWorld::Remove(Collider& collider) {
    if (!collider.body_ || !collider.body_->inWorld()) return;
    ColliderBody& body = *collider.body_;
    bullet_->world.removeCollisionObject(&body.object);
    slots_[static_cast<std::size_t>(body.slot)] = nullptr;
    freeSlots_.push_back(body.slot);
    body.slot = -1;
    body.serial = 0;
}

void CollisionWorld::SyncTransforms() {
    for (ColliderBody* body : slots_) {
        if (!body) continue;
        const WorldShape shape = body->owner->ComputeWorldShape();
        const bool reshaped = !shape.SameForm(body->placed);
        if (!reshaped && shape.SamePlacement(body->placed)) continue;
        if (reshaped) {
            body->shape = MakeShape(shape);
            body->object.setCollisionShape(body->shape.get());
        }
        body->object.setWorldTransform(ToBullet(shape.center, shape.rotation));
        bullet_->world.updateSingleAabb(&body->object);
        body->placed = shape;
    }
}

void CollisionWorld::RestartSweep(Collider& collider) {
    if (!collider.body_) return;
    ColliderBody& body = *collider.body_;
    const WorldShape shape = collider.ComputeWorldShape();
    body.sweepFromCenter = shape.center;
    body.sweepFromRotation = shape.rotation;
}

ColliderBody* CollisionWorld::Find(int slot, std::uint64_t serial) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return nullptr;
    ColliderBody* body = slots_[static_cast<std::size_t>(slot)];
    return body && body->serial == serial ? body : nullptr;
}

}  // namespace platform::detail
