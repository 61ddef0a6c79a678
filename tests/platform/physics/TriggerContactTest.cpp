/*
 * Pins down when trigger contacts are reported, to whom and in what order. Tests place overlapping
 * colliders, attach listeners, run Frames and compare the contacts list, where "a<b" means that a
 * was told about b. A new overlap yields up to two entries, the older collider's first, and a
 * lasting one yields no more. Later tests let the callbacks themselves deactivate or destroy
 * objects, which changes who is still told within the same step or frame. Creation order therefore
 * matters in the setup: swapping two lines can change the expected list.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/time/Time.h"

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using zentara::test::PhysicsTest;

namespace {

class TriggerContacts : public PhysicsTest {};

TEST_F(TriggerContacts, EnterComesOnceWhenAnOverlapBeginsAndBothObjectsAreTold) {
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 1, /*trigger=*/true);
    BoxCollider* crate = Box("crate", {5, 0, 0}, {1, 1, 1});
    Listen(zone);
    Listen(crate);
    Frames(3);
    EXPECT_THAT(contacts, IsEmpty());

    // The crate's near face is now at 1.2 - 0.5 = 0.7, inside the zone's radius of 1.
    crate->transform().SetPosition({1.2f, 0, 0});
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("zone<crate", "crate<zone"));
    Frames(5);
    EXPECT_THAT(contacts, SizeIs(2)) << "a lasting overlap is not reported again";

    // The near face moves out to 2.5, and steps run while the two are apart. That separation is
    // what makes the return count as a new overlap.
    crate->transform().SetPosition({3, 0, 0});
    Frames(2);
    crate->transform().SetPosition({0.5f, 0, 0});
    Frames(1);
    EXPECT_THAT(contacts, SizeIs(4)) << "leaving and coming back is a new overlap";
}

struct Pairing {
    const char* name;
    bool firstIsTrigger, secondIsTrigger;
    bool reported;
};
void PrintTo(const Pairing& c, std::ostream* os) { *os << c.name; }

class TriggerPairings : public PhysicsTest, public testing::WithParamInterface<Pairing> {};

TEST_P(TriggerPairings, ReportOnlyWhenAtLeastOneIsATrigger) {
    const Pairing& p = GetParam();
    Listen(Sphere("first", {0, 0, 0}, 1, p.firstIsTrigger));
    // The capsule reaches down to y = 0.5 and the sphere up to y = 1, so the shapes overlap in
    // every row and only the trigger flags decide the result.
    Listen(Capsule("second", {0, 1.5f, 0}, 0.5f, 2, CapsuleCollider::kAxisY, p.secondIsTrigger));
    Frames(3);
    if (p.reported) EXPECT_THAT(contacts, ElementsAre("first<second", "second<first"));
    else EXPECT_THAT(contacts, IsEmpty());
}

// The rows cover all four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(All, TriggerPairings,
                         testing::Values(Pairing{"TwoTriggers", true, true, true}, Pairing{"TriggerAndSolid", true, false, true},
                                         Pairing{"SolidAndTrigger", false, true, true}, Pairing{"TwoSolids", false, false, false}),
                         [](const testing::TestParamInfo<Pairing>& info) { return info.param.name; });

TEST_F(TriggerContacts, ADisabledColliderGivesNoneUntilItIsEnabledAgain) {
    Listen(Sphere("zone", {0, 0, 0}, 1, /*trigger=*/true));
    BoxCollider* crate = Box("crate", {0.5f, 0, 0}, {1, 1, 1});
    Listen(crate);
    // Disabled before the first step, so the overlap has not been seen yet. Enabling it later
    // reports the enter although nothing has moved.
    crate->SetEnabled(false);
    Frames(3);
    EXPECT_THAT(contacts, IsEmpty());
    crate->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("zone<crate", "crate<zone"));
}

// Each fresh overlap adds two entries, one per listener, so the total climbs 2, 4, 6, 8 while the
// crate stays in one place.
TEST_F(TriggerContacts, AnObjectActivatedInsideAnotherColliderEntersAgain) {
    Listen(Sphere("zone", {0, 0, 0}, 1, /*trigger=*/true));
    BoxCollider* crate = Box("crate", {0.5f, 0, 0}, {1, 1, 1});
    Listen(crate);
    Frames(1);
    ASSERT_THAT(contacts, SizeIs(2));

    crate->gameObject().SetActive(false);
    Frames(2);
    EXPECT_THAT(contacts, SizeIs(2));
    crate->gameObject().SetActive(true);
    Frames(1);
    EXPECT_THAT(contacts, SizeIs(4));

    // Off and on again between two steps still ends the overlap.
    crate->gameObject().SetActive(false);
    crate->gameObject().SetActive(true);
    Frames(1);
    EXPECT_THAT(contacts, SizeIs(6));
    crate->SetEnabled(false);
    crate->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(contacts, SizeIs(8)) << "so does disabling the collider alone";
}

// Three listeners sit on one object, with the disabled one in the middle: it has to be skipped
// without cutting off the one after it. Each keeps its own enters count, since their log entries
// would look alike.
TEST_F(TriggerContacts, OnlyEnabledComponentsOfTheObjectAreTold) {
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 1, /*trigger=*/true);
    auto* first = Listen(zone);
    auto* muted = Listen(zone);
    auto* third = Listen(zone);
    muted->SetEnabled(false);
    Sphere("ball", {0, 0, 1}, 0.5f);
    Frames(1);
    EXPECT_EQ(first->enters, 1);
    EXPECT_EQ(muted->enters, 0);
    EXPECT_EQ(third->enters, 1);
}

// The two small spheres are 6 apart with radii of 1, so they meet only the zone. Pairs are ordered
// by their older collider, and within a pair the older side is told first: m with zone, then zone
// with a.
TEST_F(TriggerContacts, NewContactsOfAStepComeInCreationOrderOfTheColliders) {
    // Placed so that nothing about space or names matches the creation order.
    Listen(Sphere("m", {3, 0, 0}, 1));
    Listen(Sphere("zone", {0, 0, 0}, 10, /*trigger=*/true));
    Listen(Sphere("a", {-3, 0, 0}, 1));
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("m<zone", "zone<m", "zone<a", "a<zone"));
}

TEST_F(TriggerContacts, NoneComeWhileTimeStandsStill) {
    // At a time scale of 0 no physics step runs, so the overlap present from the start waits for
    // the first step after time resumes.
    Time::timeScale = 0;
    Listen(Sphere("zone", {0, 0, 0}, 1, /*trigger=*/true));
    Listen(Sphere("ball", {0, 0, 1}, 0.5f));
    Frames(5);
    EXPECT_THAT(contacts, IsEmpty());
    // Also puts the shared time scale back to normal before the test ends.
    Time::timeScale = 1;
    Frames(1);
    EXPECT_THAT(contacts, SizeIs(2));
}

// Two solids overlap for two frames without a report. Setting the flag makes the next step treat
// that old overlap as a new one, with no movement needed.
TEST_F(TriggerContacts, TurningAColliderIntoATriggerStartsItsOverlaps) {
    SphereCollider* a = Sphere("a", {0, 0, 0}, 1);
    Listen(a);
    Listen(Sphere("b", {0, 0, 1}, 0.5f));
    Frames(2);
    EXPECT_THAT(contacts, IsEmpty());
    a->isTrigger = true;
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("a<b", "b<a"));
}

// Overlap follows the turned shape, not its unturned box: a long bar turned 30° to the right
// reaches (2.6, 0, -1.5) with its end, and not the mirror point (2.6, 0, 1.5).
TEST_F(TriggerContacts, OverlapsFollowTheColliderRotation) {
    BoxCollider* bar = Box("bar", {0, 0, 0}, {6, 0.2f, 0.2f}, /*trigger=*/true);
    bar->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    Listen(bar);
    Sphere("reached", {2.55f, 0, -1.47f}, 0.1f);
    // Lies within the turned bar's axis-aligned bounds, so it catches both a rotation in the wrong
    // direction and a test against bounds alone.
    Sphere("mirror", {2.55f, 0, 1.47f}, 0.1f);
    // Would touch the unturned bar, which ends at x = 3, but is about 1.45 away from the turned
    // bar's axis.
    Sphere("unturned end", {2.9f, 0, 0}, 0.1f);
    Frames(1);
    EXPECT_THAT(contacts, ElementsAre("bar<reached"));
}

// A bullet's hit deactivates or destroys the enemy; a second bullet touching the same enemy in
// the same step must then get nothing, whichever was created first.
struct SameStep {
    const char* name;
    bool enemyFirst;
    bool destroyInsteadOfDeactivate;
};
void PrintTo(const SameStep& c, std::ostream* os) { *os << c.name; }

class Enemy : public Component {
public:
    int* hits = nullptr;  // kept by the test: a destroyed enemy is gone after the frame
    bool destroyOnHit = false;
    // Counts before removing itself. The hits pointer must be set before the first contact,
    // because it is dereferenced unconditionally.
    void OnHit() {
        ++*hits;
        if (destroyOnHit) Destroy(&gameObject());
        else gameObject().SetActive(false);
    }
};

class Bullet : public Component {
public:
    int hits = 0;
    void OnTriggerEnter(Collider& other) override {
        // Colliders without an Enemy give null and are not counted as hits.
        if (Enemy* enemy = other.GetComponent<Enemy>()) {
            ++hits;
            enemy->OnHit();
        }
    }
};

class SameStepHits : public PhysicsTest, public testing::WithParamInterface<SameStep> {};

// The enemy spans -1 to 1 along z and each bullet is centred on one of its faces, so both overlaps
// begin in the same step. With the enemy older, it hears of bullet A, then A removes it and bullet
// B gets nothing. With the enemy younger, A is told first and removes it before it hears anything.
// The bullets are 2 apart with radii of 0.2, so they do not touch each other.
TEST_P(SameStepHits, AnEnemyDeactivatedByOneContactGetsNoFurtherContactsThatStep) {
    const SameStep& p = GetParam();
    int enemyHits = 0;
    auto makeEnemy = [&] {
        BoxCollider* body = Box("enemy", {0, 0, 0}, {2, 2, 2});
        Enemy* enemy = body->gameObject().AddComponent<Enemy>();
        enemy->hits = &enemyHits;
        enemy->destroyOnHit = p.destroyInsteadOfDeactivate;
        Listen(body);
    };
    // Exactly one of the two makeEnemy calls runs, placing the enemy before or after the bullets
    // in creation order.
    if (p.enemyFirst) makeEnemy();
    SphereCollider* a = Sphere("bullet A", {0, 0, -1}, 0.2f, /*trigger=*/true);
    SphereCollider* b = Sphere("bullet B", {0, 0, 1}, 0.2f, /*trigger=*/true);
    auto* bulletA = a->gameObject().AddComponent<Bullet>();
    auto* bulletB = b->gameObject().AddComponent<Bullet>();
    if (!p.enemyFirst) makeEnemy();

    Frames(1);
    EXPECT_EQ(enemyHits, 1);
    EXPECT_EQ(bulletA->hits + bulletB->hits, 1);
    EXPECT_EQ(bulletA->hits, 1) << "the older bullet's contact comes first";
    if (p.enemyFirst) EXPECT_THAT(contacts, ElementsAre("enemy<bullet A"));
    else EXPECT_THAT(contacts, IsEmpty()) << "the enemy was gone before its turn to be told";
}

INSTANTIATE_TEST_SUITE_P(All, SameStepHits,
                         testing::Values(SameStep{"EnemyOlderDeactivated", true, false}, SameStep{"EnemyYoungerDeactivated", false, false},
                                         SameStep{"EnemyOlderDestroyed", true, true}, SameStep{"EnemyYoungerDestroyed", false, true}),
                         [](const testing::TestParamInfo<SameStep>& info) { return info.param.name; });

// The contact step runs after FixedUpdate: what FixedUpdate moves in enters before Update runs.
TEST_F(TriggerContacts, AnOverlapMadeInFixedUpdateIsReportedBeforeThatFramesUpdate) {
    // Writes into the same list as the contacts, so the order of entries shows the order of the
    // phases. The log pointer must be set before the first Update.
    struct UpdateMark : Component {
        zentara::test::ContactLog* log = nullptr;
        void Update() override { log->push_back("update"); }
    };
    Listen(Sphere("zone", {0, 0, 0}, 1, /*trigger=*/true));
    // The ball's edge starts at 1.3, outside the zone. One step of 0.5 brings it to 0.8, inside
    // the radius of 1. In the second frame the overlap merely lasts, which leaves only another
    // "update".
    SphereCollider* ball = Sphere("ball", {0, 0, 1.8f}, 0.5f);
    ball->gameObject().AddComponent<zentara::test::StepMover>()->perStep = {0, 0, -0.5f};
    ball->gameObject().AddComponent<UpdateMark>()->log = &contacts;
    Frames(2);
    EXPECT_THAT(contacts, ElementsAre("zone<ball", "update", "update"));
}

// With two steps in one frame, an enemy destroyed in the first is out of the second as well.
TEST_F(TriggerContacts, AnObjectDestroyedInOneStepIsOutOfTheLaterStepsOfTheFrame) {
    int enemyHits = 0;
    BoxCollider* body = Box("enemy", {0, 0, 0}, {2, 2, 2});
    Enemy* enemy = body->gameObject().AddComponent<Enemy>();
    enemy->hits = &enemyHits;
    enemy->destroyOnHit = true;
    Sphere("bullet A", {0, 0, -1}, 0.2f, /*trigger=*/true)->gameObject().AddComponent<Bullet>();
    // Bullet B's edge is at 1.3 after the first step and at 0.8 after the second, so it reaches
    // the enemy's face at z = 1 only once bullet A has destroyed it.
    SphereCollider* b = Sphere("bullet B", {0, 0, 2}, 0.2f, /*trigger=*/true);
    b->gameObject().AddComponent<Bullet>();
    b->gameObject().AddComponent<zentara::test::StepMover>()->perStep = {0, 0, -0.5f};
    // Twice the fixed step, so a single frame runs two steps and the destroyed enemy has not been
    // cleaned up between them.
    app.SetFrameTime(0.04);
    Frames(1);
    EXPECT_EQ(enemyHits, 1);
    // Contact needs a centre below 1 + 0.2. After a single step it would be 1.5, and the hit count
    // above would prove nothing.
    EXPECT_LT(b->transform().position().z, 1.2f) << "bullet B reached the enemy in the second step";
}

// The bullet that deactivates itself on a hit still lets the enemy hear of that hit.
TEST_F(TriggerContacts, ASideThatDeactivatesItselfStillTellsTheOther) {
    struct SelfStopping : Component {
        void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    };
    SphereCollider* bullet = Sphere("bullet", {0, 0, 0}, 0.2f, /*trigger=*/true);
    // Added before the listener so that its callback runs first. In the other order the listener
    // would hear of the hit before the bullet went inactive.
    bullet->gameObject().AddComponent<SelfStopping>();
    auto* late = Listen(bullet);
    Listen(Box("robot", {0, 0, 0.5f}, {1, 1, 1}));
    Frames(1);
    EXPECT_EQ(late->enters, 0) << "components after the one that deactivated the bullet hear nothing";
    EXPECT_THAT(contacts, ElementsAre("robot<bullet"));
}

}  // namespace
