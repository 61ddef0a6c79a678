/*
 * Checks the transform hierarchy with numbers small enough to work out by hand: placement through
 * a parent, reparenting, turning, moving, aiming and lookup by name. Each test gets two fresh,
 * unlinked transforms from the fixture and links them itself where it needs to. Results are
 * compared with a tolerance because rotations leave small float errors, and Euler angles get a
 * wider one. The expected values rest on a yaw of 90 degrees turning forward, +z, into +x.
 */
#include <gmock/gmock.h>

#include "support/MathExpect.h"

#include "support/EngineFixture.h"

using namespace platform;

namespace {

using zentara::test::ExpectNear;

class Transforms : public zentara::test::EngineTest {
protected:
    Transform& parent = Make("parent")->transform();
    Transform& child = Make("child")->transform();
};

TEST_F(Transforms, WorldPlacementComesThroughTheParent) {
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 180, 0});
    child.SetPosition({1, 2, 3});
    child.SetParent(&parent);  // keeps the world placement
    ExpectNear(child.position(), {1, 2, 3});
    // The world offset from the parent is (-4, 2, 3), and undoing the half turn flips x and z.
    ExpectNear(child.localPosition(), {4, 2, -3});

    Transform& other = Make("other")->transform();
    other.SetLocalPosition({1, 2, 3});
    other.SetParent(&parent, false);  // keeps the local one
    ExpectNear(other.localPosition(), {1, 2, 3});
    // The half turn makes (1, 2, 3) into (-1, 2, -3), and the parent's x of 5 is added.
    ExpectNear(other.position(), {4, 2, -3});
}

TEST_F(Transforms, SetParentRefusesACycle) {
    child.SetParent(&parent);
    // Would make the child its own ancestor. The call is ignored and the existing link stays.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(Transforms, RotateInOwnSpaceOrWorldSpace) {
    parent.SetEulerAngles({0, 90, 0});
    parent.Rotate({-90, 0, 0}, Space::Self);  // pitch up about its own right axis
    ExpectNear(parent.forward(), {0, 1, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.Rotate({0, 0, 90}, Space::World);  // roll about world forward
    // The yaw left forward on +x, and a quarter turn about world z carries +x to +y.
    ExpectNear(parent.forward(), {0, 1, 0});
}

TEST_F(Transforms, TranslateInOwnSpaceOrWorldSpace) {
    parent.SetEulerAngles({0, 90, 0});
    parent.Translate({0, 0, 2});
    ExpectNear(parent.position(), {2, 0, 0});
    parent.Translate({0, 0, 2}, Space::World);
    ExpectNear(parent.position(), {2, 0, 2});
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    parent.SetPosition({1, 1, 1});
    parent.LookAt(Vector3{1, 1, -9});
    ExpectNear(parent.forward(), {0, 0, -1});
    ExpectNear(parent.eulerAngles(), {0, 180, 0}, 1e-3f);
    parent.LookAt(Vector3{1, 1, 1});  // no direction: unchanged
    ExpectNear(parent.forward(), {0, 0, -1});
}

TEST_F(Transforms, EulerAnglesLocalAndWorld) {
    parent.SetEulerAngles({0, 30, 0});
    child.SetParent(&parent, false);
    child.SetLocalEulerAngles({0, 40, 0});
    ExpectNear(child.eulerAngles(), {0, 70, 0}, 1e-3f);
    ExpectNear(child.localEulerAngles(), {0, 40, 0}, 1e-3f);
    child.SetLocalEulerAngles({0, -40, 0});
    // Angles are read back within 0 to 360, so -40 comes out as 320.
    ExpectNear(child.localEulerAngles(), {0, 320, 0}, 1e-3f);
}

TEST_F(Transforms, FindWalksPathsOfNames) {
    child.SetParent(&parent);
    Transform& leaf = Make("leaf", &child)->transform();
    EXPECT_EQ(parent.Find("child/leaf"), &leaf);
    // A name matches direct children only, so a grandchild needs its full path.
    EXPECT_EQ(parent.Find("leaf"), nullptr);
    EXPECT_EQ(parent.Find("child"), &child);
}

}  // namespace
