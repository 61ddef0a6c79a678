/*
 * Checks what rays hit among boxes, spheres and capsules, and at which distance and normal. The
 * tests place colliders with the fixture's helpers, mostly along +z from the origin, then cast a
 * ray and compare the hit with values worked out by hand from positions and sizes. A query needs
 * no physics step before it. Frames are run where a destruction has to complete, or where a
 * collider should have been through a step before it changes.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "support/CaseName.h"
#include "platform/scene/Layers.h"

using namespace platform;
using zentara::test::PhysicsTest;

namespace {

// Distances here reach about 20, where neighbouring floats lie some 0.000002 apart, so this leaves
// room for rounding but not for a wrong surface.
constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

class Raycasts : public PhysicsTest {};

TEST_F(Raycasts, HitsTheNearestOfSeveralCollidersOnTheRay) {
    // The nearest box is neither the first nor the last one made, so taking either would fail.
    // "beside" is closer in z but spans x 2.5 to 3.5, off the ray.
    Box("far", {0, 0, 20}, {1, 1, 1});
    BoxCollider* near = Box("near", {0, 0, 5}, {1, 1, 1});
    Box("middle", {0, 0, 10}, {1, 1, 1});
    Box("beside", {3, 0, 2}, {1, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), near);
    EXPECT_EQ(hit.transform.get(), &near->transform());
    EXPECT_EQ(hit.gameObject(), &near->gameObject());
    // The distance runs to the surface and not to the centre: 5 less half the size gives 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    ExpectNear(hit.point, {0, 0, 4.5f}, "point");
    ExpectNear(hit.normal, {0, 0, -1}, "normal");
}

TEST_F(Raycasts, MissesWhatLiesBeyondTheMaximumDistanceOrOffTheRay) {
    Box("box", {0, 0, 10}, {2, 2, 2});
    // The front face is at 10 - 1 = 9, and the limit itself still counts: 8.99 misses and 9 hits.
    // The box reaches up to y 1, so the ray at 1.01 passes just above it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.99f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 1.01f, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "a zero direction hits nothing";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
}

TEST_F(Raycasts, TheDirectionNeedNotBeUnitLength) {
    Box("box", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 50}, hit, 100));
    // Both the distance and the limit are in world units. Measured in lengths of the direction the
    // result would be 9 / 50 = 0.18.
    EXPECT_NEAR(hit.distance, 9.0f, kTol);
}

// Each shape, turned and scaled, is met at its true surface with its true normal.
struct ShapeCase {
    // Also the name of the object the ray must hit, so it has to match one given in BuildShapes.
    const char* name;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
};
// GoogleTest finds this function by its name and argument type and uses it in messages; otherwise
// it would dump the bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class RaycastShapes : public PhysicsTest, public testing::WithParamInterface<ShapeCase> {
protected:
    // Builds the shapes together in one scene, far enough apart that each ray of the table meets
    // the one it names.
    void BuildShapes() {
        Sphere("sphere", {0, 0, 10}, 2);
        BoxCollider* turned = Box("turned box", {10, 0, 10}, {2, 2, 2});
        turned->transform().SetRotation(Quaternion::Euler(0, 45, 0));  // a corner points at -z
        // After scaling it spans x -12 to -8 and z 10 to 16. Hence the table's distance of 10 from
        // z 0 and of 8 from x -20.
        BoxCollider* scaled = Box("scaled box", {-10, 0, 10}, {1, 1, 1});
        scaled->transform().SetLocalScale({4, 1, 6});
        scaled->center = {0, 0, 0.5f};  // centre scales too: it sits at z 13, depth 6
        // The height includes the round caps, so with height 6 the ends lie 3 from the centre,
        // here at y 7 and 13. A ray from y 0 then travels 7, and one from y 30 travels 17.
        Capsule("upright capsule", {0, 10, 10}, 1, 6, CapsuleCollider::kAxisY);
        Capsule("lying capsule", {0, -10, 10}, 1, 6, CapsuleCollider::kAxisX);
        CapsuleCollider* turnedCapsule = Capsule("turned capsule", {20, 0, 0}, 0.5f, 4, CapsuleCollider::kAxisZ);
        turnedCapsule->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // its z axis now points along world x
    }
};

TEST_P(RaycastShapes, MeetTheSurfaceAtTheRightDistanceAndNormal) {
    BuildShapes();
    const ShapeCase& c = GetParam();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100)) << c.name;
    EXPECT_EQ(hit.gameObject()->name, c.name);
    EXPECT_NEAR(hit.distance, c.distance, kTol) << c.name;
    ExpectNear(hit.normal, c.normal, c.name);
}

// Distance from the centre of the turned box, whose half size is 1, to its corner. The corner sits
// at z 10 - 1.414 = 8.586. The ray runs 0.3 beside it, where the 45 degree face has receded by the
// same 0.3, so it hits at 10.3 - 1.414 = 8.886. Aiming beside the corner also leaves a single face
// to supply the normal.
const float kHalfDiagonal = std::sqrt(2.0f);

// The off-centre sphere ray passes 1 above the centre of a ball of radius 2, so it meets the
// surface sqrt(4 - 1) before z 10, and the normal is (0, 1, -sqrt(3)) / 2. The cases are named by
// index because the shape names repeat and contain spaces, neither of which a test name may do.
INSTANTIATE_TEST_SUITE_P(
    All, RaycastShapes,
    testing::Values(ShapeCase{"sphere", {0, 0, 0}, {0, 0, 1}, 8, {0, 0, -1}},
                    ShapeCase{"sphere", {0, 0, 20}, {0, 0, -1}, 8, {0, 0, 1}},
                    ShapeCase{"sphere", {0, 1, 0}, {0, 0, 1}, 10 - std::sqrt(3.0f), {0, 0.5f, -std::sqrt(3.0f) / 2}},
                    ShapeCase{"turned box", {10.3f, 0, 0}, {0, 0, 1}, 10.3f - kHalfDiagonal, {kHalfDiagonal / 2, 0, -kHalfDiagonal / 2}},
                    ShapeCase{"scaled box", {-10, 0, 0}, {0, 0, 1}, 10, {0, 0, -1}},
                    ShapeCase{"scaled box", {-20, 0, 12}, {1, 0, 0}, 8, {-1, 0, 0}},
                    ShapeCase{"upright capsule", {0, 10, 0}, {0, 0, 1}, 9, {0, 0, -1}},
                    ShapeCase{"upright capsule", {0, 0, 10}, {0, 1, 0}, 7, {0, -1, 0}},
                    ShapeCase{"upright capsule", {0, 30, 10}, {0, -1, 0}, 17, {0, 1, 0}},
                    ShapeCase{"lying capsule", {-20, -10, 10}, {1, 0, 0}, 17, {-1, 0, 0}},
                    ShapeCase{"lying capsule", {1.5f, -20, 10}, {0, 1, 0}, 9, {0, -1, 0}},
                    ShapeCase{"turned capsule", {30, 0, 0}, {-1, 0, 0}, 8, {1, 0, 0}},
                    ShapeCase{"turned capsule", {20, 0, -10}, {0, 0, 1}, 9.5f, {0, 0, -1}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(Raycasts, IgnoreRaycastLayerIsSkippedUnlessTheMaskNamesIt) {
    BoxCollider* hidden = Box("hidden", {0, 0, 5}, {1, 1, 1});
    hidden->gameObject().layer = LayerMask::kIgnoreRaycast;
    BoxCollider* behind = Box("behind", {0, 0, 10}, {1, 1, 1});

    RaycastHit hit;
    // Without a mask the ray passes through the nearer box and reaches the one behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), behind);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Ignore Raycast"})));
    EXPECT_EQ(hit.collider.get(), hidden);
    // Now both boxes count, so the nearer one wins although it is on the ignored layer.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kEverything));
    EXPECT_EQ(hit.collider.get(), hidden);
}

TEST_F(Raycasts, LayerMasksChooseWhatTheRaySees) {
    BoxCollider* robot = Box("robot", {0, 0, 10}, {1, 1, 1});
    robot->gameObject().SetLayer("Vortan");
    // Stands in front of the robot and is given no layer, so it stays on "Default". The first ray
    // must see past it, as its mask names the robot's layer alone.
    BoxCollider* wall = Box("wall", {0, 0, 5}, {1, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Vortan"})));
    EXPECT_EQ(hit.collider.get(), robot);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.collider.get(), wall);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Water"})));
    // An empty mask names no layer, so nothing can be hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 0));
}

TEST_F(Raycasts, TriggerCollidersAreHit) {
    SphereCollider* trigger = Sphere("trigger", {0, 0, 5}, 1, /*trigger=*/true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), trigger);
}

// A camera inside the player's collider sees out, whatever the shape around it.
TEST_F(Raycasts, AColliderThatContainsTheOriginIsNotHit) {
    Sphere("player sphere", {0, 0, 0}, 2);
    // Spans z -1 to 2, so the origin lies inside although the box is not centred on it.
    Box("player box", {0, 0, 0.5f}, {3, 3, 3});
    Capsule("player capsule", {0, 0, 0}, 1, 4, CapsuleCollider::kAxisZ);
    BoxCollider* robot = Box("robot", {0, 0, 20}, {1, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), robot);
    // The ray does leave the three shapes through their far sides, but a surface met from inside
    // is no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1})) << "looking away from the robot sees nothing";
    EXPECT_THAT(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}), testing::SizeIs(1));
}

TEST_F(Raycasts, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider* near = Box("near", {0, 0, 5}, {1, 1, 1});
    Box("far", {0, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    // Casts afresh on each call, so it reports the state after the latest change.
    auto nearestName = [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.gameObject()->name : "none"; };

    near->SetEnabled(false);
    EXPECT_EQ(nearestName(), "far");
    near->SetEnabled(true);
    EXPECT_EQ(nearestName(), "near");
    near->gameObject().SetActive(false);
    EXPECT_EQ(nearestName(), "far");
    near->gameObject().SetActive(true);
    EXPECT_EQ(nearestName(), "near");

    std::size_t before = Physics::colliderCount();
    // Destruction has two stages: the object is marked now and passed over by rays, and the
    // collider leaves the world during the next frame. The pointer must not be used after that
    // frame.
    Destroy(&near->gameObject());
    EXPECT_EQ(nearestName(), "far") << "an object marked for destruction is no longer hit";
    Frames(1);
    EXPECT_EQ(Physics::colliderCount(), before - 1) << "a destroyed collider leaves the world";
    EXPECT_EQ(nearestName(), "far");
}

TEST_F(Raycasts, AHitsReferencesReadNullOnceItsObjectIsDestroyed) {
    Box("box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The hit outlives the object it names. Its references notice that the object is gone and read
    // as null, where plain pointers would dangle.
    Destroy(hit.gameObject());
    Frames(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(hit.transform);
    EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(Raycasts, SeeCollidersWhereTheirTransformsStandNowWithoutWaitingForAStep) {
    BoxCollider* box = Box("box", {0, 0, 5}, {1, 1, 1});
    // Lets the collider settle in its first place, so that the rays below would expose a position
    // remembered from the step.
    Frames(1);
    box->transform().SetPosition({0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, kTol);
    // The depth of 3 brings the front face to 8 - 1.5 = 6.5.
    box->size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, kTol) << "a changed size counts at once too";
    box->transform().SetPosition({5, 0, 8});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// A collider is only looked at again when something it stands on changed: its own transform, a
// parent's, or one of its own settings. Each case changes one of them between two rays of the
// same frame and expects the second ray to see the change.
struct StandingChange {
    const char* what;
    // A plain function pointer will do because the lambdas in the table capture nothing. They are
    // handed the parts of the scene, which is built anew for each case.
    void (*change)(Transform& parent, Transform& child, SphereCollider& ball, CapsuleCollider& rod);
    float expected;  // distance along +z from the origin to the first surface after the change
};

class RaycastsAfterAChange : public PhysicsTest, public ::testing::WithParamInterface<StandingChange> {};

TEST_P(RaycastsAfterAChange, SeeItAtOnce) {
    // A ball of radius 1 at z 10 on a child of a parent at the origin, and a rod lying across
    // the ray at z 20 (along x), which the ball hides until it moves off the ray.
    GameObject* parent = Placed("parent", {0, 0, 0});
    GameObject* child = Placed("child", {0, 0, 10}, &parent->transform());
    auto* ball = child->AddComponent<SphereCollider>();
    ball->radius = 1;
    CapsuleCollider* rod = Capsule("rod", {0, 0, 20}, 0.5f, 4, CapsuleCollider::kAxisX);
    // The frame and the first ray make sure the colliders have been looked at before the change.
    // Without them the second ray would be the first look, and a stale remembered shape could not
    // show.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_NEAR(hit.distance, 9, kTol);
    GetParam().change(parent->transform(), child->transform(), *ball, *rod);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << GetParam().what;
    EXPECT_NEAR(hit.distance, GetParam().expected, kTol) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    OwnTransformParentOrSettings, RaycastsAfterAChange,
    ::testing::Values(
        StandingChange{"the parent moves", [](Transform& p, Transform&, SphereCollider&, CapsuleCollider&) {
                           // The child moves along to z 13, and 13 - 1 = 12.
                           p.SetLocalPosition({0, 0, 3}); }, 12},
        StandingChange{"the parent is scaled", [](Transform& p, Transform&, SphereCollider&, CapsuleCollider&) {
                           // The scale acts on the child's offset and on the radius: centre at 5,
                           // radius 0.5, so 4.5.
                           p.SetLocalScale({0.5f, 0.5f, 0.5f}); }, 4.5f},
        StandingChange{"the parent turns the ball off the ray",
                       [](Transform& p, Transform&, SphereCollider&, CapsuleCollider&) {
                           // A quarter turn about y carries the child from +z to +x. The rod is
                           // then in view at 20 - 0.5 = 19.5.
                           p.SetLocalRotation(Quaternion::Euler({0, 90, 0})); }, 19.5f},
        StandingChange{"the child moves", [](Transform&, Transform& c, SphereCollider&, CapsuleCollider&) {
                           c.SetLocalPosition({0, 0, 6}); }, 5},
        StandingChange{"the ball leaves its parent", [](Transform& p, Transform& c, SphereCollider&, CapsuleCollider&) {
                           // Detaching with false keeps the local position, so the ball drops from
                           // z 13 back to 10 and is met at 9. Had it kept its world position the
                           // answer would still be 12. The ray in between makes sure the parent's
                           // move has been taken in first.
                           p.SetLocalPosition({0, 0, 3});
                           Physics::Raycast({0, 0, 0}, {0, 0, 1});  // seen at 13 first
                           c.SetParent(nullptr, false); }, 9},
        StandingChange{"the ball grows", [](Transform&, Transform&, SphereCollider& b, CapsuleCollider&) {
                           b.radius = 2; }, 8},
        StandingChange{"the ball's centre moves", [](Transform&, Transform&, SphereCollider& b, CapsuleCollider&) {
                           // The centre is an offset from the object: 10 - 2 - 1 = 7.
                           b.center = {0, 0, -2}; }, 7},
        StandingChange{"the ball steps aside and the rod turns along the ray",
                       [](Transform&, Transform& c, SphereCollider&, CapsuleCollider& r) {
                           // Turned along the ray, the rod shows its end in place of its side:
                           // half its height of 4 before z 20 is 18.
                           c.SetLocalPosition({5, 0, 10});
                           r.direction = CapsuleCollider::kAxisZ; }, 18},
        StandingChange{"the ball steps aside and the rod grows fatter",
                       [](Transform&, Transform& c, SphereCollider&, CapsuleCollider& r) {
                           // The rod is met on its side, so the radius decides: 20 - 1.5 = 18.5.
                           c.SetLocalPosition({5, 0, 10});
                           r.radius = 1.5f; }, 18.5f}),
    [](const ::testing::TestParamInfo<StandingChange>& info) { return zentara::testing::CaseName(info.param.what); });

TEST_F(Raycasts, RaycastAllListsEveryColliderOnTheRayNearestFirst) {
    // Made out of order, so the result has to be sorted by distance and not by age. The near face
    // of c is at 29.5, just past the limit of 29, and the trigger counts like any other collider.
    Box("c", {0, 0, 30}, {1, 1, 1});
    Sphere("a", {0, 0, 10}, 1, /*trigger=*/true);
    Box("b", {0, 0, 20}, {1, 1, 1});
    Box("hidden", {0, 0, 25}, {1, 1, 1})->gameObject().layer = LayerMask::kIgnoreRaycast;
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 29);
    ASSERT_EQ(hits.size(), 2u) << "c lies beyond 29, hidden is ignored";
    EXPECT_EQ(hits[0].gameObject()->name, "a");
    EXPECT_NEAR(hits[0].distance, 9, kTol);
    EXPECT_EQ(hits[1].gameObject()->name, "b");
    EXPECT_NEAR(hits[1].distance, 19.5f, kTol);
}

}  // namespace
