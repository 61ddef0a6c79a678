// RoboMovement: a flying robot always flies along its own nose and only steers. It alternates
// between approaching the player (attacking when close) and retreating to a random point far out
// along the world z axis; robots that can hide warp out after each attack and back in when they
// turn toward the player again.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class Material;
class MeshRenderer;
}  // namespace platform

class RoboAttack;

class RoboMovement : public platform::Component {
public:
    platform::Vector3 target{};                     ///< the point the robot steers toward (world)
    bool lookAtPlayer = false;
    platform::Ref<platform::GameObject> lookAtModel; ///< the head or gun that faces the player
    float attackDist = 100;                          ///< an approach ends closer than this
    float farDist = 150;                             ///< a retreat ends farther than this
    float flyspeed = 10;                             ///< cruising speed, units per second
    float endSpeedRatio = 70;                        ///< divides the speed while slowed
    float turnSpeed = 1;                             ///< fraction of the remaining turn per second
    float waitTime = 1.5f;                           ///< length of a slow-down, seconds
    bool waitAtFarEnd = false;
    bool canHide = false;
    bool isHiding = false;
    platform::Ref<platform::MeshRenderer> meshRenderer;
    platform::Ref<platform::Collider> col;
    std::shared_ptr<platform::Material> mat;         ///< the warp material ("_TintColor", "_MainTex")
    float offset = 0;                                ///< running "_MainTex" offset; never reset
    float hideTime = 2;                              ///< length of a warp fade, seconds
    float minX = -180, maxX = 180;
    float minY = -30, maxY = 100;
    float minZ = 180, maxZ = 200;
    platform::Ref<RoboAttack> roboAttack;

    void OnEnable() override;
    void Update() override;

    /// Private state, readable by tests and tools.
    bool approaching() const { return movingTowards; }
    float flySpeedNow() const { return currentFlySpeed; }

private:
    void EndApproach();
    void EndRetreat();
    void SlowDown();
    platform::Routine ResetFlySpeed();
    platform::Routine SpawnIn();
    platform::Routine SpawnOut();
    void FadeStep(platform::Color from, platform::Color to, float& timer);
    platform::Vector3 RandomRetreatPoint() const;
    void SetVisible(bool visible);

    platform::Ref<platform::Transform> player;
    platform::Vector3 direction{};
    bool movingTowards = true;
    float currentFlySpeed = 0;
};
