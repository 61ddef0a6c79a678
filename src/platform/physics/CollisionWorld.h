// The Bullet collision world behind the colliders: which colliders are in it, keeping their shapes
// and placements in step with their transforms, and finding the colliders near a box or a ray.
// Internal to physics.
//
// Bullet's box tree holds each collider with some room around it, so small moves leave the tree
// alone. A collider that leaves its room is "loose": looked at one by one by every query until a
// step finds it (nearly) at rest and puts it back in the tree. Colliders that keep moving (robots,
// bullets) thus cost no tree work at all, only a box test per query.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

class btCollisionWorld;

namespace platform {
class Collider;
}

namespace platform::detail {

struct ColliderBody;

struct BodyVisitor {
    virtual ~BodyVisitor() = default;
    virtual void Visit(ColliderBody& body) = 0;
};

class CollisionWorld {
public:
    /// The one world of the run (never torn down, so colliders freed at exit may still leave it).
    static CollisionWorld& Get();

    /// Puts an enabled collider in the world where its transform stands now.
    void Add(Collider& collider);
    /// Takes it out; what it overlapped is forgotten. Harmless when it is not in.
    void Remove(Collider& collider);
    /// Moves into Bullet every collider whose placement or size changed since the last sync.
    void SyncTransforms();
    /// Puts a loose collider back in the tree once it (nearly) stopped: `travel` is its last step's.
    void SettleIfSlow(ColliderBody& body, float travel);
    /// Marks where the next step's swept path of the collider begins: where it stands now.
    static void RestartSweep(Collider& collider);

    /// Every collider in the world whose box meets the box [min, max].
    void ForEachInBox(Vector3 min, Vector3 max, BodyVisitor& visitor);
    /// Every collider whose box the ray crosses within `reach` (`direction` of unit length).
    void ForEachOnRay(Vector3 origin, Vector3 direction, float reach, BodyVisitor& visitor);

    btCollisionWorld& bullet();
    /// The body in `slot` if it still carries `serial` (its collider is still in the world since then).
    ColliderBody* Find(int slot, std::uint64_t serial) const;
    /// Slots of the colliders in the world; empty slots hold nullptr.
    const std::vector<ColliderBody*>& slots() const { return slots_; }
    std::size_t count() const { return slots_.size() - freeSlots_.size(); }
    std::size_t looseCount() const { return loose_.size(); }

private:
    CollisionWorld();
    void PlaceInTree(ColliderBody& body, float travel);
    void MakeLoose(ColliderBody& body);
    void Unloose(ColliderBody& body);
    /// The loose colliders sorted by the low x of their boxes, rebuilt when stale.
    const std::vector<ColliderBody*>& LooseByX();

    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    std::vector<ColliderBody*> slots_;
    std::vector<int> freeSlots_;
    std::vector<ColliderBody*> loose_;
    std::vector<ColliderBody*> looseByX_;
    float looseWidthX_ = 0;  // the widest loose box along x
    bool looseSetChanged_ = true;  // colliders became loose or settled: rebuild from loose_
    bool looseByXStale_ = true;    // boxes moved: re-sort (nearly sorted from one step to the next)
    std::uint64_t lastSerial_ = 0;
};

}  // namespace platform::detail
