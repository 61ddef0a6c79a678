// Drones and snakes on their routes: the first aim point read after 0.1 s, waypoints passed
// within 50 units, the drone's arc at waypoint 0 and the snake's stop and long arc at its loop
// waypoint, the body closing up behind the head, and the snake's own health.
#include <gtest/gtest.h>

#include "enemies/ArenaFixture.h"
#include "enemies/Snake.h"
#include "enemies/WaypointFollow.h"
#include "gameplay/PlayerBullet.h"
#include "persistence/XRSaveManager.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace zentara::test {
namespace {

class RouteTest : public ArenaTest {
protected:
    /// A square route 400 across at height 100, corners in flying order.
    std::vector<Ref<Transform>> Square(int corners = 4) {
        const Vector3 at[] = {{0, 100, -200}, {400, 100, -200}, {400, 100, -600}, {0, 100, -600}, {-300, 100, -400}};
        std::vector<Ref<Transform>> route;
        for (int i = 0; i < corners; ++i) {
            GameObject* point = Make("Waypoint" + std::to_string(i));
            point->transform().SetPosition(at[i]);
            route.emplace_back(&point->transform());
        }
        return route;
    }
    RoboAttack* AddAttack(GameObject& go) {
        auto* attack = go.AddComponent<RoboAttack>();
        attack->damageAmount = 1;
        attack->shootEnd = Make("ShootEnd", &go.transform());
        attack->lineRenderer = Make("Arc", &go.transform())->AddComponent<LineRenderer>();
        attack->lineRenderer->SetPositionCount(2);
        return attack;
    }
    WaypointFollow* MakeDrone(int firstPoint, Vector3 at) {
        BuildScope scope;
        GameObject* go = Make("Drone");
        go->transform().SetPosition(at);
        AddAttack(*go);
        auto* drone = go->AddComponent<WaypointFollow>();
        drone->firstPoint = firstPoint;
        drone->minTurnSpeed = drone->maxTurnSpeed = 4;
        drone->randomiseDist = 0;
        return drone;
    }
    Snake* MakeSnake(int loopPoint, Vector3 at) {
        BuildScope scope;
        GameObject* go = Make("Snake");
        go->transform().SetPosition(at);
        AddAttack(*go);
        auto* snake = go->AddComponent<Snake>();
        for (int i = 0; i < 6; ++i) {
            GameObject* part = Make("Part" + std::to_string(i), &go->transform());
            part->tag = "Snake";
            part->SetLayer("Vortan");
            part->transform().SetLocalPosition({0, 0, -3.0f * static_cast<float>(i)});
            part->AddComponent<SphereCollider>()->radius = 2;
            snake->bodyParts.push_back(part);
        }
        snake->loopPoint = loopPoint;
        snake->minTurnSpeed = snake->maxTurnSpeed = 4;
        snake->randomiseDist = 0;
        return snake;
    }
    /// Runs `seconds` and gives the waypoint index aimed at after each frame whose damage landed.
    template <class Mover>
    std::vector<int> AttacksOver(Mover& mover, double seconds) {
        std::vector<int> at;
        for (int i = 0; i < FramesFor(static_cast<float>(seconds)); ++i) {
            const float before = PlayerHealthLeft();
            Frames(1);
            if (PlayerHealthLeft() < before) at.push_back(mover.currentWaypointIndex());
        }
        return at;
    }
};

TEST_F(RouteTest, UntilTheRouteIsReadTheDroneSteersAtItsOldAimPointThenAtTheFirstWaypointExactly) {
    WaypointFollow* drone = MakeDrone(0, {0, 0, 100});
    EXPECT_EQ(drone->randomiseNextPt, Vector3::zero());  // the world origin on a first activation
    drone->wayPoints = Square();
    Frames(WaitFrames(0.1f) - 1);
    EXPECT_EQ(drone->randomiseNextPt, Vector3::zero());
    Frames(1);
    EXPECT_EQ(drone->randomiseNextPt, (Vector3{0, 100, -200}));
    EXPECT_GE(drone->speed, 80);
    EXPECT_LE(drone->speed, 120);
}

TEST_F(RouteTest, ADroneZapsEachTimeItPassesWaypointZeroFromItsFirstPassOrAfterItWrapsBack) {
    for (int firstPoint : {0, 2}) {
        WaypointFollow* drone = MakeDrone(firstPoint, {0, 100, -100});
        drone->wayPoints = Square();
        // One lap of the 1600-unit square at 80 to 120 units a second takes at most 20 s; a drone
        // that starts at waypoint 2 wraps to 0 without zapping and zaps when it reaches it.
        const std::vector<int> attacks = AttacksOver(*drone, 60);
        ASSERT_GE(attacks.size(), 3u) << firstPoint;
        for (int waypoint : attacks) EXPECT_EQ(waypoint, 1) << firstPoint;  // just past waypoint 0
        drone->gameObject().SetActive(false);
    }
}

TEST_F(RouteTest, ASnakeStopsForHalfASecondAndArcsAtItsLoopWaypointAlsoOnItsFirstPass) {
    Snake* snake = MakeSnake(1, {0, 100, -100});
    snake->wayPoints = Square(5);
    RoboAttack* attack = snake->GetComponent<RoboAttack>();
    const std::vector<int> attacks = AttacksOver(*snake, 2.0 + 0.1);  // reaches waypoint 0, then 1 well later
    EXPECT_TRUE(attacks.empty());
    int frames = 0;
    while (snake->currentSpeedNow() != 0 && frames < 2000) Frames(1), ++frames;
    EXPECT_EQ(snake->currentWaypointIndex(), 2);  // just past waypoint 1, the loop waypoint
    EXPECT_TRUE(attack->lineRenderer->enabled());
    const Vector3 stopped = snake->bodyParts[0]->transform().position();
    Frames(WaitFrames(0.5f) - 1);
    EXPECT_EQ(snake->bodyParts[0]->transform().position(), stopped);
    Frames(1);
    EXPECT_EQ(snake->currentSpeedNow(), snake->speed);
    // Then once a lap: after the last waypoint the route starts again at the loop waypoint.
    const std::vector<int> later = AttacksOver(*snake, 60);
    ASSERT_GE(later.size(), 2u);
    for (int waypoint : later) EXPECT_EQ(waypoint, 2);
}

TEST_F(RouteTest, ASnakeWhoseLoopPointIsTheLastWaypointNeverAttacks) {
    Snake* snake = MakeSnake(4, {0, 100, -100});
    snake->wayPoints = Square(5);
    EXPECT_TRUE(AttacksOver(*snake, 60).empty());
    EXPECT_EQ(snake->currentSpeedNow(), snake->speed);
}

TEST_F(RouteTest, EachBodyPartMovesHalfWayToThePartInFrontEveryFrameWhileTheHeadStops) {
    Snake* snake = MakeSnake(0, {0, 100, -100});
    snake->wayPoints = Square();
    Frames(1);
    // At 50 frames a second and these speeds t is capped at 0.5 for gaps wider than 0.2.
    std::vector<Vector3> before;
    for (auto& part : snake->bodyParts) before.push_back(part->transform().position());
    Frames(1);
    for (std::size_t i = 1; i < snake->bodyParts.size(); ++i) {
        const Vector3 ahead = snake->bodyParts[i - 1]->transform().position();
        EXPECT_LT(Vector3::Distance(snake->bodyParts[i]->transform().position(), Vector3::Slerp(before[i], ahead, 0.5f)), 1e-3f) << i;
    }
}

TEST_F(RouteTest, ASnakeKilledByAHitExplodesAtItsFifthPartAndIsCountedOnceGone) {
    controller->scoreText = Make("Score")->AddComponent<Text>();
    pool->pooledObjectTemplates.push_back({ObjectTemplate{"HitParticles", [](GameObject&) {}}, 1, true});
    Quorin::XR::SaveManager::Instance->state.arModeOn = false;
    Snake* snake = MakeSnake(0, {0, 0, 40});
    snake->wayPoints = Square();
    snake->scorePoints = 3;
    snake->maxHealth = 10;
    snake->gameObject().SetActive(false);
    snake->gameObject().SetActive(true);
    const Vector3 fifth = snake->bodyParts[4]->transform().position();
    // A bullet into a body part: the "Snake" row finds the component on the snake above it.
    ObjectTemplate bulletTemplate{"ShooterBulletArena", [](GameObject& root) {
        auto* trigger = root.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        root.AddComponent<PlayerBullet>()->speed = 400;
    }};
    GameObject* bullet = Instantiate(bulletTemplate, {0, 0, fifth.z + 20}, Quaternion::Euler(0, 180, 0));
    bullet->GetComponent<PlayerBullet>()->damage = 10;
    terrace->destroyedCount.assign(kTerraceKinds, 0);
    RunUntil([&] { return !snake->gameObject().activeSelf(); }, 20);
    EXPECT_FALSE(snake->gameObject().activeSelf());
    EXPECT_EQ(controller->score, 3);
    EXPECT_EQ(terrace->destroyedCount[5], 1);
    GameObject* explosion = nullptr;
    for (auto& copy : pool->pooledObjectList)
        if (copy && copy->activeSelf() && copy->name == "SmallExplosionEffect(Clone)") explosion = copy.get();
    ASSERT_NE(explosion, nullptr);
    EXPECT_LT(Vector3::Distance(explosion->transform().position(), snake->bodyParts[4]->transform().position()), 1e-3f);
    EXPECT_EQ(explosion->transform().localScale(), (Vector3{200, 200, 200}));
}

// Notes, as its object goes, how many snakes the terrace spawner had counted by then.
struct CountAtDeactivation : Component {
    TerraceSpawner* spawner = nullptr;
    int counted = -1;
    void OnDisable() override { counted = spawner->destroyedCount[5]; }
};

TEST_F(RouteTest, TheSnakeIsCountedAfterItHasBeenDeactivated) {
    Snake* snake = MakeSnake(0, {0, 0, 40});
    auto* watch = snake->gameObject().AddComponent<CountAtDeactivation>();
    watch->spawner = terrace;
    snake->OnHit(1e6f);
    EXPECT_EQ(watch->counted, 0);
    EXPECT_EQ(terrace->destroyedCount[5], 1);
}

}  // namespace
}  // namespace zentara::test
