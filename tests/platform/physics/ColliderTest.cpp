/*
 * Checks where colliders stand in the world and when they enter and leave it. Bounds are compared
 * with values worked out by hand from position, rotation, scale and centre; later tests move,
 * destroy or reset objects and look at the result through rays, trigger contacts and the collider
 * count. Contacts arrive in the fixture's shared log through listeners, which need a frame to run,
 * whereas rays see a moved transform at once.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using zentara::test::PhysicsTest;

namespace {

constexpr float kTol = 1e-4f;

// Extents are half sizes, so a box of size 2, 4, 6 has extents 1, 2, 3.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 extents, const char* what) {
    EXPECT_NEAR(b.center.x, center.x, kTol) << what;
    EXPECT_NEAR(b.center.y, center.y, kTol) << what;
    EXPECT_NEAR(b.center.z, center.z, kTol) << what;
    EXPECT_NEAR(b.extents.x, extents.x, kTol) << what;
    EXPECT_NEAR(b.extents.y, extents.y, kTol) << what;
    EXPECT_NEAR(b.extents.z, extents.z, kTol) << what;
}

class Colliders : public PhysicsTest {};

TEST_F(Colliders, WorldBoundsFoldInPositionRotationScaleAndCentre) {
    SphereCollider* sphere = Sphere("sphere", {1, 2, 3}, 0.5f);
    sphere->transform().SetLocalScale({1, -3, 2});
    sphere->center = {0, 1, 0};
    // The centre offset is scaled with its sign, so y is 2 + 1 * -3 = -1. The radius takes the
    // largest absolute scale: 0.5 * 3 = 1.5.
    ExpectBounds(sphere->bounds(), {1, -1, 3}, {1.5f, 1.5f, 1.5f}, "sphere: the largest scale, the centre scaled");

    BoxCollider* box = Box("box", {0, 0, 0}, {2, 4, 6});
    box->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    ExpectBounds(box->bounds(), {0, 0, 0}, {2, 1, 3}, "box turned about z");

    CapsuleCollider* capsule = Capsule("capsule", {0, 0, 0}, 0.5f, 2, CapsuleCollider::kAxisY);
    capsule->transform().SetLocalScale({2, 3, 1});
    // Across the axis the wider of the scales 2 and 1 gives radius 0.5 * 2 = 1; along y the height
    // is 2 * 3 = 6, half of which is 3.
    ExpectBounds(capsule->bounds(), {0, 0, 0}, {1, 3, 1}, "capsule: radius by the wider side, height by its axis");

    CapsuleCollider* ball = Capsule("short capsule", {0, 0, 0}, 1, 1, CapsuleCollider::kAxisX);
    ExpectBounds(ball->bounds(), {0, 0, 0}, {1, 1, 1}, "a capsule shorter than its width is a ball");
}

// A child's collider stands where the parent's turn and scale put it, and follows the parent.
TEST_F(Colliders, AChildColliderFollowsItsParentsTransformAndScale) {
    GameObject* parent = Placed("parent", {10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* child = Make("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    Listen(sphere);
    // The local offset of 1 is doubled and turned from x to -z, which puts the ball at z = -2 with
    // radius 0.5 * 2 = 1. A ray from z = -10 therefore meets it at z = -3, after 7 units.
    ExpectBounds(sphere->bounds(), {10, 0, -2}, {1, 1, 1}, "local x turned to world -z, doubled");

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), sphere);
    EXPECT_NEAR(hit.distance, 7, kTol);

    Listen(Sphere("zone", {0, 0, -2}, 0.1f, /*trigger=*/true));
    Frames(2);
    EXPECT_THAT(contacts, IsEmpty());
    parent->transform().SetPosition({0.5f, 0, 0});  // the child's ball (radius 1) now reaches the zone
    Frames(1);
    // One trigger in the pair is enough for the listeners on both objects to be told, here once
    // each.
    EXPECT_THAT(contacts, ElementsAre("child<zone", "zone<child"));
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7, kTol);

    parent->transform().SetLocalScale({1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, -10}, {0, 0, 1}, hit));
    // With scale 1 the ball sits at z = -1 with radius 0.5, so its near side is at -1.5, which is
    // 8.5 from the origin of the ray. No frame has run since the change.
    EXPECT_NEAR(hit.distance, 8.5f, kTol) << "the parent's scale shrinks the child's ball and pulls it in";
}

TEST_F(Colliders, DestroyedCollidersLeaveTheWorld) {
    SphereCollider* alone = Sphere("alone", {0, 0, 0}, 1);
    GameObject* parent = Make("parent");
    Make("child", &parent->transform())->AddComponent<BoxCollider>();
    Sphere("other", {5, 0, 0}, 1);
    EXPECT_EQ(Physics::colliderCount(), 3u);

    // Destroys the component and not its object. The count is read after a frame, once the
    // destruction has been carried out.
    Destroy(alone);
    Frames(1);
    EXPECT_EQ(Physics::colliderCount(), 2u) << "the collider component alone";
    Destroy(parent);
    Frames(1);
    EXPECT_EQ(Physics::colliderCount(), 1u) << "a child's collider goes with its parent";
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
}

TEST_F(Colliders, ASceneResetClearsTheWorld) {
    Sphere("a", {0, 0, 0}, 1, /*trigger=*/true);
    Sphere("b", {0, 0, 0.5f}, 1);
    Frames(1);
    EXPECT_EQ(Physics::colliderCount(), 2u);
    // Called by hand to look at the world afterwards. GoogleTest calls TearDown again when the
    // test ends, so it has to stand being run twice.
    TearDown();
    EXPECT_EQ(Physics::colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
}

}  // namespace

namespace {

// Colliders that keep moving, come to rest, jump or creep are all found by rays and triggers.
TEST_F(Colliders, AreFoundWhetherTheyKeepMovingRestJumpOrCreep) {
    BoxCollider* box = Box("box", {0, 0, 10}, {1, 1, 1});
    SphereCollider* probe = Sphere("probe", {0, 0, 0}, 0.1f, /*trigger=*/true);
    Listen(probe);
    // Gives -1 for a miss, a value no real hit distance can take.
    auto hitDistance = [&](Vector3 origin) {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, 0, 1}, hit, 100) ? hit.distance : -1.0f;
    };
    auto probeAt = [&](Vector3 p) {
        probe->transform().SetPosition(p);
        probe->gameObject().SetActive(false);  // a fresh overlap each time
        probe->gameObject().SetActive(true);
        Frames(1);
    };

    for (int i = 1; i <= 10; ++i) {
        box->transform().SetPosition({0.3f * i, 0, 10});
        Frames(1);
        EXPECT_NEAR(hitDistance({0.3f * i, 0, 0}), 9.5f, kTol) << "moving, step " << i;
    }
    probeAt({3, 0, 10});
    EXPECT_THAT(contacts, ElementsAre("probe<box"));

    Frames(3);  // at rest
    EXPECT_NEAR(hitDistance({3, 0, 0}), 9.5f, kTol);
    box->transform().SetPosition({3.05f, 0, 10});  // creeping within its room in the tree
    // The box now ends at x = 3.55 where it used to end at 3.5, so a ray at 3.52 hits only if the
    // new position is used.
    EXPECT_NEAR(hitDistance({3.52f, 0, 0}), 9.5f, kTol);
    probeAt({3.5f, 0, 10});
    EXPECT_THAT(contacts, ElementsAre("probe<box", "probe<box"));

    box->transform().SetPosition({-40, 0, 10});  // a jump, seen at once by the next query
    // The probe, left at x = 3.5 with radius 0.1, is off this ray too, so nothing may be hit where
    // the box used to be.
    EXPECT_EQ(hitDistance({3, 0, 0}), -1.0f);
    EXPECT_NEAR(hitDistance({-40, 0, 0}), 9.5f, kTol);
    probeAt({-40, 0, 10});
    Frames(3);
    probeAt({-40.4f, 0, 10});
    // Four calls of probeAt give four entries: the frames in which the probe merely stays inside
    // the box add none.
    EXPECT_THAT(contacts, ElementsAre("probe<box", "probe<box", "probe<box", "probe<box"));
}

}  // namespace
