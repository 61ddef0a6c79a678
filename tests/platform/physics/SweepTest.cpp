/*
 * Checks that a collider moving far within one physics step still enters whatever its path
 * crosses, and enters nothing that it passes beside or is merely placed behind. MakeBullet builds
 * the moving collider, Propel gives it a mover, and Frames runs the simulation. Listen attaches a
 * listener whose reports go into the shared contacts list as "listener<other", which the tests
 * then compare. Listeners and movers have to be attached before Frames runs, because entries are
 * logged only as steps happen.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "PhysicsFixture.h"

using namespace platform;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using zentara::test::ContactListener;
using zentara::test::PhysicsTest;
using zentara::test::StepMover;

namespace {

// Moves its object once a frame, as the player's bullets do.
class FrameMover : public Component {
public:
    Vector3 perFrame;
    // Moving here puts the travel between two physics steps, so the next step has to cover a
    // distance that it did not cause itself.
    void Update() override { transform().Translate(perFrame, Space::World); }
};

enum class Shape { Sphere, Box, Capsule };
enum class Motion { EveryStep, EveryFrame };

struct Tunnel {
    const char* name;
    Shape shape;
    Motion motion;
    // Centre of the wall, kept away from multiples of 10: 33.3 lies between the stops at 30 and
    // 40, and the bullet touches the wall at neither.
    float wallZ;
};
void PrintTo(const Tunnel& c, std::ostream* os) { *os << c.name; }

class FastColliders : public PhysicsTest, public testing::WithParamInterface<Tunnel> {
protected:
    // Every shape is short along z compared with a 10-unit step, so testing for overlap only at
    // the stops would miss the wall.
    Collider* MakeBullet(Shape shape, Vector3 at, bool trigger) {
        GameObject* go = Placed("bullet", at);
        Collider* c = nullptr;
        switch (shape) {
            case Shape::Sphere: {
                auto* s = go->AddComponent<SphereCollider>();
                s->radius = 0.1f;
                c = s;
                break;
            }
            case Shape::Box: {
                auto* b = go->AddComponent<BoxCollider>();
                b->size = {0.2f, 0.2f, 0.2f};
                c = b;
                break;
            }
            case Shape::Capsule: {
                auto* k = go->AddComponent<CapsuleCollider>();
                k->radius = 0.05f;
                k->height = 0.4f;
                // Lays the capsule along its flight, so its rounded end leads.
                k->direction = CapsuleCollider::kAxisZ;
                c = k;
                break;
            }
        }
        c->isTrigger = trigger;
        return c;
    }
    void Propel(Collider* bullet, Motion motion, Vector3 per) {
        if (motion == Motion::EveryStep) bullet->gameObject().AddComponent<StepMover>()->perStep = per;
        else bullet->gameObject().AddComponent<FrameMover>()->perFrame = per;
    }
    // Compares whole entries, so each direction of a contact is counted apart and a repeated enter
    // shows up as 2.
    long Count(const std::string& entry) { return std::count(contacts.begin(), contacts.end(), entry); }
};

// 10 units per step against a wall 0.1 thick: the wall lies between two stops of the bullet.
TEST_P(FastColliders, DoNotTunnelThroughAThinWall) {
    const Tunnel& t = GetParam();
    Listen(Box("wall", {0, 0, t.wallZ}, {4, 4, 0.1f}));
    Collider* bullet = MakeBullet(t.shape, {0, 0, 0}, /*trigger=*/true);
    Listen(bullet);
    Propel(bullet, t.motion, {0, 0, 10});
    Frames(8);
    // Proves that the bullet really passed: eight moves bring it to z = 80, beyond even the
    // farthest bound of 44.9 + 10. Without this, a missing contact could just mean a bullet that
    // stopped short.
    ASSERT_GT(bullet->transform().position().z, t.wallZ + 10);
    EXPECT_EQ(Count("bullet<wall"), 1);
    EXPECT_EQ(Count("wall<bullet"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    All, FastColliders,
    testing::Values(Tunnel{"SphereFirstStep", Shape::Sphere, Motion::EveryStep, 5}, Tunnel{"SphereLater", Shape::Sphere, Motion::EveryStep, 33.3f},
                    Tunnel{"SphereMovedInUpdate", Shape::Sphere, Motion::EveryFrame, 5},
                    Tunnel{"SphereMovedInUpdateLater", Shape::Sphere, Motion::EveryFrame, 27.05f},
                    Tunnel{"Box", Shape::Box, Motion::EveryStep, 15}, Tunnel{"Capsule", Shape::Capsule, Motion::EveryStep, 15},
                    Tunnel{"CapsuleMovedInUpdate", Shape::Capsule, Motion::EveryFrame, 44.9f}),
    [](const testing::TestParamInfo<Tunnel>& info) { return info.param.name; });

class Sweeps : public FastColliders {};

// The trigger is the resting side here and the fast side is solid. Only the gate listens, hence
// one entry even though the bullet flies on for two more steps.
TEST_F(Sweeps, ASolidBulletEntersAThinTriggerOnItsWay) {
    Listen(Box("gate", {0, 0, 5}, {4, 4, 0.1f}, /*trigger=*/true));
    Collider* bullet = MakeBullet(Shape::Sphere, {0, 0, 0}, /*trigger=*/false);
    Propel(bullet, Motion::EveryStep, {0, 0, 10});
    Frames(3);
    EXPECT_THAT(contacts, ElementsAre("gate<bullet"));
}

// Both walls lie between the stops at 0 and 10. The near wall is also the older one, so the
// expected order fits path order and creation order alike.
TEST_F(Sweeps, EveryWallOnOneStepsPathIsEntered) {
    Listen(Box("near wall", {0, 0, 3}, {4, 4, 0.1f}));
    Listen(Box("far wall", {0, 0, 6}, {4, 4, 0.1f}));
    Collider* bullet = MakeBullet(Shape::Sphere, {0, 0, 0}, /*trigger=*/true);
    Propel(bullet, Motion::EveryStep, {0, 0, 10});
    Frames(2);
    EXPECT_THAT(contacts, ElementsAre("near wall<bullet", "far wall<bullet"));
}

TEST_F(Sweeps, APathThatPassesBesideAWallEntersNothing) {
    Listen(Box("wall", {0, 0, 5}, {4, 4, 0.1f}));
    Collider* bullet = MakeBullet(Shape::Sphere, {2.25f, 0, 0}, /*trigger=*/true);  // 0.15 clear of the edge
    Propel(bullet, Motion::EveryStep, {0, 0, 10});
    Frames(3);
    EXPECT_THAT(contacts, IsEmpty());
}

// Placing is not travel: a collider added and then moved, or moved while switched off, sweeps nothing.
TEST_F(Sweeps, PlacingACollidersObjectAfterAddingItIsNotTravel) {
    Listen(Box("wall", {0, 0, 5}, {4, 4, 0.1f}));
    GameObject* go = Make("bullet");
    go->AddComponent<SphereCollider>()->isTrigger = true;
    go->transform().SetPosition({0, 0, 10});
    Frames(3);
    EXPECT_THAT(contacts, IsEmpty());
}

TEST_F(Sweeps, ACollidersPathBeginsWhereItWasEnabledAgain) {
    Listen(Box("wall", {0, 0, 5}, {4, 4, 0.1f}));
    Collider* bullet = MakeBullet(Shape::Sphere, {0, 0, 0}, /*trigger=*/true);
    // These steps let physics see the bullet at z = 0, so a stale starting point would exist if
    // enabling did not reset it.
    Frames(2);
    bullet->gameObject().SetActive(false);  // back to the pool
    bullet->transform().SetPosition({0, 0, 10});
    bullet->gameObject().SetActive(true);
    Frames(2);
    EXPECT_THAT(contacts, IsEmpty());

    // Handed out again at the near side and flying through: that counts.
    bullet->gameObject().SetActive(false);
    // Moved back while inactive, so the only crossing left to report is the flight of the single
    // step below.
    bullet->transform().SetPosition({0, 0, 0});
    bullet->gameObject().SetActive(true);
    Propel(bullet, Motion::EveryStep, {0, 0, 10});
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("wall<bullet"));
}

}  // namespace
