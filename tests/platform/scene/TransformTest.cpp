/*
 * Checks how position, rotation and scale pass down a chain of parents and how world values set on
 * a transform turn back into local ones. The tests start from two separate objects, link them as
 * needed, and compare what is read back with poses simple enough to work out by hand. Those
 * comparisons allow a small rounding error through ExpectNear. The test of kept world placements
 * instead demands exact equality with values rebuilt from the chain, because a kept value must not
 * differ at all from a fresh one.
 */
#include <functional>

#include <gmock/gmock.h>

#include "support/MathExpect.h"

#include "support/EngineFixture.h"

using namespace platform;

namespace {

using zentara::test::ExpectNear;

class Transforms : public zentara::test::EngineTest {
protected:
    // These initialisers run after the EngineTest base is constructed but before SetUp, so Make
    // must already work by then. Every test gets a new fixture and so a new pair.
    Transform& parent = Make("parent")->transform();
    Transform& child = Make("child")->transform();
};

TEST_F(Transforms, WorldPlacementComesThroughTheParent) {
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // A yaw of 90 turns forward from +Z to +X. The local (0, 0, 1) is scaled to 2, turned to (2,
    // 0, 0) and moved by 10, giving x = 12.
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
    // Relative to the parent the child is at (-4, 2, 3), and undoing the half turn flips x and z.
    ExpectNear(child.localPosition(), {4, 2, -3});

    Transform& other = Make("other")->transform();
    other.SetLocalPosition({1, 2, 3});
    other.SetParent(&parent, false);  // keeps the local one
    ExpectNear(other.localPosition(), {1, 2, 3});
    // The half turn makes (1, 2, 3) into (-1, 2, -3), and the parent's x = 5 is then added.
    ExpectNear(other.position(), {4, 2, -3});
}

// World placements are kept between reads: every kind of change anywhere up the chain must show
// in the next read, exactly as the walk through the parents gives it.
TEST_F(Transforms, AKeptWorldPlacementFollowsEveryChangeUpTheChain) {
    Transform& grand = Make("grand")->transform();
    Transform& otherGrand = Make("other grand")->transform();
    otherGrand.SetLocalPosition({-3, 1, 2});
    otherGrand.SetLocalRotation(Quaternion::Euler(0, 0, 30));
    parent.SetParent(&grand, false);
    child.SetParent(&parent, false);
    grand.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(Quaternion::Euler(10, 20, 0));
    child.SetLocalPosition({0.5f, 0, 2});
    // The changes build on each other in this order. Once the parent moves to the other
    // grandparent, the rows after it run under that one.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"grandparent moves", [&] { grand.SetLocalPosition({4, -1, 0.25f}); }},
        {"grandparent turns", [&] { grand.SetLocalRotation(Quaternion::Euler(0, 70, 5)); }},
        {"grandparent grows", [&] { grand.SetLocalScale({2, 3, 0.5f}); }},
        {"parent moves in the world", [&] { parent.SetPosition({7, 7, -2}); }},
        {"parent turns in the world", [&] { parent.SetRotation(Quaternion::Euler(45, 0, 0)); }},
        {"parent grows", [&] { parent.SetLocalScale({0.5f, 0.5f, 4}); }},
        {"parent goes to another grandparent", [&] { parent.SetParent(&otherGrand, false); }},
        {"child moves", [&] { child.SetLocalPosition({-1, 0, 0}); }},
        {"child turns", [&] { child.Rotate({0, 1, 0}, 33); }},
        {"child grows", [&] { child.SetLocalScale({3, 1, 1}); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        (void)child.position(), (void)child.rotation(), (void)child.lossyScale();  // kept now
        // The change has to follow the reads above: with nothing kept beforehand, a change that
        // failed to discard an old value would go unnoticed.
        c.make();
        // Looked up again on each pass, because one of the changes replaces the grandparent.
        const Transform& p = *child.parent();
        const Transform& g = *p.parent();
        // Outermost first, since the child's rotation applies before its parent's. The grouping
        // matters too: float products can differ in the last bit when grouped otherwise, and the
        // checks below are exact.
        const Quaternion rotation = g.localRotation() * p.localRotation() * child.localRotation();
        // Scales multiply axis by axis, whatever the rotations between them.
        const Vector3 scale = Vector3::Scale(Vector3::Scale(g.localScale(), p.localScale()), child.localScale());
        const Vector3 position = p.TransformPoint(child.localPosition());
        for (int read = 0; read < 2; ++read) {  // worked out, then kept
            EXPECT_EQ(child.position(), position);
            // Comparing components also pins the sign: q and -q are the same rotation but would
            // not pass here.
            EXPECT_EQ(child.rotation().x, rotation.x);
            EXPECT_EQ(child.rotation().y, rotation.y);
            EXPECT_EQ(child.rotation().z, rotation.z);
            EXPECT_EQ(child.rotation().w, rotation.w);
            EXPECT_EQ(child.lossyScale(), scale);
        }
    }
}

TEST_F(Transforms, SetParentRefusesACycle) {
    child.SetParent(&parent);
    // Accepting this would close a loop in which a walk up the parents never ends. The refused
    // call must also leave the existing link as it was.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(Transforms, RotateInOwnSpaceOrWorldSpace) {
    parent.SetEulerAngles({0, 90, 0});
    // Forward is +X here, so a turn about the world's X axis would not move it; only the object's
    // own right axis lifts it to +Y.
    parent.Rotate({-90, 0, 0}, Space::Self);  // pitch up about its own right axis
    ExpectNear(parent.forward(), {0, 1, 0});
    // Rotate adds to the current rotation, so the second case needs the starting pose back.
    parent.SetEulerAngles({0, 90, 0});
    // In its own space this roll would turn about forward itself and leave it unchanged.
    parent.Rotate({0, 0, 90}, Space::World);  // roll about world forward
    ExpectNear(parent.forward(), {0, 1, 0});
}

TEST_F(Transforms, TranslateInOwnSpaceOrWorldSpace) {
    parent.SetEulerAngles({0, 90, 0});
    // Own space is the default, so 2 along its forward becomes 2 along world X.
    parent.Translate({0, 0, 2});
    ExpectNear(parent.position(), {2, 0, 0});
    parent.Translate({0, 0, 2}, Space::World);
    ExpectNear(parent.position(), {2, 0, 2});
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    parent.SetPosition({1, 1, 1});
    parent.LookAt(Vector3{1, 1, -9});
    // The target lies 10 units away straight along -Z, which is a yaw of 180.
    ExpectNear(parent.forward(), {0, 0, -1});
    ExpectNear(parent.eulerAngles(), {0, 180, 0}, 1e-3f);
    parent.LookAt(Vector3{1, 1, 1});  // no direction: unchanged
    ExpectNear(parent.forward(), {0, 0, -1});
}

TEST_F(Transforms, EulerAnglesLocalAndWorld) {
    parent.SetEulerAngles({0, 30, 0});
    child.SetParent(&parent, false);
    child.SetLocalEulerAngles({0, 40, 0});
    // Yaws about the same axis add up: 30 + 40 = 70.
    ExpectNear(child.eulerAngles(), {0, 70, 0}, 1e-3f);
    ExpectNear(child.localEulerAngles(), {0, 40, 0}, 1e-3f);
    child.SetLocalEulerAngles({0, -40, 0});
    // Angles read back between 0 and 360, so -40 returns as 320.
    ExpectNear(child.localEulerAngles(), {0, 320, 0}, 1e-3f);
}

TEST_F(Transforms, FindWalksPathsOfNames) {
    child.SetParent(&parent);
    Transform& leaf = Make("leaf", &child)->transform();
    EXPECT_EQ(parent.Find("child/leaf"), &leaf);
    // Find matches one name per level, starting with direct children, and does not search deeper
    // for a bare name.
    EXPECT_EQ(parent.Find("leaf"), nullptr);
    EXPECT_EQ(parent.Find("child"), &child);
}

}  // namespace
