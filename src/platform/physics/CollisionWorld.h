// The Bullet collision world behind the colliders: which colliders are in it, and keeping their
// shapes and placements in step with their transforms. Internal to physics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionWorld;

namespace platform {
class Collider;
}

namespace platform::detail {

struct ColliderBody;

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
    /// Marks where the next step's swept path of the collider begins: where it stands now.
    static void RestartSweep(Collider& collider);

    btCollisionWorld& bullet();
    /// The body in `slot` if it still carries `serial` (its collider is still in the world since then).
    ColliderBody* Find(int slot, std::uint64_t serial) const;
    /// Slots of the colliders in the world; empty slots hold nullptr.
    const std::vector<ColliderBody*>& slots() const { return slots_; }
    std::size_t count() const { return slots_.size() - freeSlots_.size(); }

private:
    CollisionWorld();
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    std::vector<ColliderBody*> slots_;
    std::vector<int> freeSlots_;
    std::uint64_t lastSerial_ = 0;
};

}  // namespace platform::detail
