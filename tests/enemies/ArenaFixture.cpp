/*
 * Builds the arena the robot tests share and hands out robots on request. The constructor opens
 * the preferences store before it creates the save managers, wires player, controller, spawners
 * and pool together, then steps one frame so that a test body finds the arena started; the
 * destructor closes the store. MakeRobot assembles a robot from parts, and the two frame counters
 * turn seconds into frames to step.
 */
#include "enemies/ArenaFixture.h"

#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace zentara::test {

ArenaTest::ArenaTest() {
    PlayerPrefs::Open(dir.path());
    Make("SaveManager")->AddComponent<SaveManager>();
    Make("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();

    GameObject* playerGo = Make("Player");
    playerGo->tag = "Player";
    player = &playerGo->transform();
    health = playerGo->AddComponent<PlayerHealth>();
    health->healthBar = Make("HealthBar")->AddComponent<Image>();

    controller = MakeWith<GameController>("GameController");
    controller->SetEnabled(false);  // no mode set-up: the tests drive the game themselves
    controller->player = player;

    spawner = MakeWith<CareerRoboSpawn>("CareerRoboSpawn");
    spawner->SetEnabled(false);
    spawner->roboInGameCount.assign(7, 0);
    // Slot 0 holds three robots and spawnedRobos below is also three, so the books agree with each
    // other.
    spawner->roboInGameCount[0] = 3;
    spawner->totalRobosSpawned = 100;  // no test wins the level by accident
    spawner->spawnedRobos = 3;
    spawner->objectivesTexts = Make("Tally")->AddComponent<Text>();

    terrace = MakeWith<TerraceSpawner>("TerraceSpawner");
    terrace->SetEnabled(false);
    terrace->destroyedCount.assign(kTerraceKinds, 0);
    terrace->totalRobosSpawned = 100;
    terrace->objectivesTexts = Make("TerraceTally")->AddComponent<Text>();

    pool = MakeWith<ObjectsPooler>("Pool");
    // Has to be in place before the frame below, in which the pool starts.
    pool->pooledObjectTemplates = {{ObjectTemplate{"SmallExplosionEffect", [](GameObject&) {}}, 1, true}};
    Frames(1);  // PlayerHealth and the pool start
}

ArenaTest::~ArenaTest() { PlayerPrefs::Close(); }

TestRobot ArenaTest::MakeRobot(Vector3 position, Vector3 euler, bool canHide, bool withAttack) {
    // Value-initialised, so attack and line stay null without an attack, and the movement part is
    // then handed that null.
    TestRobot r{};
    {
        BuildScope scope;  // like a template: the hooks run once the robot is whole
        r.go = Make("Robot");
        r.go->tag = "Vortan";
        r.go->SetLayer("Vortan");
        r.go->transform().SetPosition(position);
        r.go->transform().SetEulerAngles(euler);
        r.col = r.go->AddComponent<SphereCollider>();
        r.col->radius = 3;
        r.health = r.go->AddComponent<RoboHealth>();
        r.body = Make("Body", &r.go->transform())->AddComponent<MeshRenderer>();
        r.body->SetMaterial(Material::Create("Standard"));
        if (withAttack) {
            r.attack = r.go->AddComponent<RoboAttack>();
            GameObject* muzzle = Make("ShootEnd", &r.go->transform());
            muzzle->transform().SetLocalPosition({0, 0, 2});
            r.attack->shootEnd = muzzle;
            r.line = Make("Arc", &r.go->transform())->AddComponent<LineRenderer>();
            r.line->SetPositionCount(2);
            r.line->SetEnabled(false);
            r.attack->lineRenderer = r.line;
        }
        r.move = r.go->AddComponent<RoboMovement>();
        r.move->canHide = canHide;
        r.move->meshRenderer = r.body;
        r.move->col = r.col;
        r.move->mat = r.body->sharedMaterial;
        r.move->roboAttack = r.attack;
    }
    return r;
}

int ArenaTest::FramesFor(float seconds) const {
    const float dt = static_cast<float>(app.frameTime());
    int frames = 0;
    // Summed in float on purpose, to round as a float timer does. With a frame time of 0.25, 0.5
    // seconds gives 2 frames and 0.6 gives 3; zero gives none.
    for (float sum = 0; sum < seconds; sum += dt) ++frames;
    return frames;
}

int ArenaTest::WaitFrames(float seconds) const {
    const float dt = static_cast<float>(app.frameTime());
    int frames = 0;
    // A sum within 1e-5 of the goal counts as reached: 0.099999 already satisfies a wait of 0.1
    // instead of costing another frame.
    for (double sum = 0; sum + 1e-5 < seconds; sum += dt) ++frames;
    return frames;
}

}  // namespace zentara::test

