// The terrace as the game scene builds it: the spawner's table, spots, routes and far portal;
// pools that hold the most a level can bring; enemy templates that carry what their behaviour
// and the bullets read; a level-1 game that sends all six kinds; and scene 3.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "content/Scenes.h"
#include "content/TerraceKinds.h"
#include "enemies/MechBot.h"
#include "enemies/MineBot.h"
#include "enemies/Snake.h"
#include "enemies/TerraceRoboHealth.h"
#include "enemies/TerraceUFO.h"
#include "enemies/Turret.h"
#include "enemies/WaypointFollow.h"
#include "enemies/effects/AutoDestroy.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameController.h"
#include "gameplay/HitTable.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/TerraceSpawner.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Find.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace platform;

namespace zentara::test {
namespace {

// Loads the real game scene on an empty store and checks the terrace spawner's set-up, the pooled
// enemies and how they enter play. LoadAtLevel sets the level after the load and before any frame,
// so the set-up can be read untouched; tests that need a filled pool or a running game then
// advance frames. Enemies are looked up as pooled copies by template name, whether active or
// waiting. Two tests play up to 3000 frames and watch each one, since the states they look for may
// be brief.
class TerraceSceneTest : public EngineTest {
protected:
    // The store is opened before any scene can load, because the save manager in it reads and
    // writes there.
    TerraceSceneTest() {
        PlayerPrefs::Open(dir.path());
        Scenes::RegisterAll();
    }
    // The scene's managers go while their store is still open, and the store closes before the
    // temporary directory is removed as a member.
    ~TerraceSceneTest() override {
        Engine::Shutdown();
        PlayerPrefs::Close();
    }
    // The save manager exists only once the scene is loaded, so the level is set afterwards and in
    // memory only. The returned spawner belongs to the scene and is valid until the engine shuts
    // down.
    TerraceSpawner& LoadAtLevel(int level, int scene = Scenes::kGame) {
        SceneManager::LoadSceneImmediately(scene);
        SaveManager::instance->state.playerLevel = level;
        return *TerraceSpawner::instance;
    }
    // Returns copies in use and copies at rest alike, so callers that want enemies in play must
    // check activity. The pool keeps ownership, and empty slots are skipped.
    static std::vector<GameObject*> Copies(const std::string& name) {
        std::vector<GameObject*> out;
        for (auto& copy : ObjectsPooler::instance->pooledObjectList)
            if (copy && copy->name == name + "(Clone)") out.push_back(copy.get());
        return out;
    }
    // Reads the amount asked for in the template, not the copies made. An unknown name gives 0,
    // which fails the minimum checks.
    static int PooledAmount(const std::string& name) {
        for (const auto& entry : ObjectsPooler::instance->pooledObjectTemplates)
            if (entry.obj.name == name) return entry.pooledAmount;
        return 0;
    }

    zentara::testing::TempDir dir;
};

TEST_F(TerraceSceneTest, TheSpawnerHasARisingTableOfAllSixKindsSpotsForTheLargestCountsAndFourRoutes) {
    TerraceSpawner& t = LoadAtLevel(1);
    EXPECT_FALSE(t.enabled());  // until the controller chooses a terrace game
    EXPECT_EQ(GameController::instance->terraceSpawner.get(), &t);
    EXPECT_EQ(t.robos, Terrace::RoboNames());
    ASSERT_GE(t.roboCounts.size(), 10u);
    // Starts at 0 and takes on each row's total, so every row must bring strictly more enemies
    // than the one before.
    int lastTotal = 0;
    for (const RoboCounts& row : t.roboCounts) {
        // Asserted before the row is indexed by kind below.
        ASSERT_EQ(row.roboCounts.size(), 6u);
        for (int count : row.roboCounts) EXPECT_GT(count, 0);  // every game meets every kind
        const int total = std::accumulate(row.roboCounts.begin(), row.roboCounts.end(), 0);
        EXPECT_GT(total, lastTotal);
        lastTotal = total;
        // Mechs and turrets are held to the number of their start points, so a row asking for more
        // than there are spots fails here.
        EXPECT_LE(row.roboCounts[kMechBot], static_cast<int>(t.mechStartPoints.size()));
        EXPECT_LE(row.roboCounts[kTurret], static_cast<int>(t.turretStartPoints.size()));
    }
    // A second bound besides the table: the spots must also suffice for the constant that the pool
    // is measured against.
    EXPECT_GE(t.mechStartPoints.size(), static_cast<std::size_t>(Terrace::kMostAtOnce[kMechBot]));
    EXPECT_GE(t.turretStartPoints.size(), static_cast<std::size_t>(Terrace::kMostAtOnce[kTurret]));
    ASSERT_EQ(t.waypointsStruct.size(), 4u);
    for (const Waypoints& route : t.waypointsStruct) EXPECT_GE(route.wayPoints.size(), 3u);
    EXPECT_TRUE(t.portalAnim && t.portalAudio && t.objectivesTexts && t.player);
    EXPECT_EQ(t.portalClips.size(), 2u);
    // Both spawners write to one and the same objectives text, so this compares identity, not
    // content.
    EXPECT_EQ(t.objectivesTexts.get(), CareerRoboSpawn::instance->objectivesTexts.get());
}

TEST_F(TerraceSceneTest, ThePoolHoldsTheMostOfEachKindALevelCanBringAndTheirShots) {
    LoadAtLevel(1);
    Frames(1);  // the pool fills
    const auto names = Terrace::RoboNames();
    // Here the copies themselves are counted after a frame; for the shots below the configured
    // amount is enough.
    for (int k = 0; k < kTerraceKinds; ++k)
        EXPECT_GE(static_cast<int>(Copies(names[static_cast<std::size_t>(k)]).size()), Terrace::kMostAtOnce[k]) << names[static_cast<std::size_t>(k)];
    EXPECT_GE(PooledAmount("Missile"), Terrace::kMostMissiles);
    EXPECT_GE(PooledAmount("Shell"), Terrace::kMostShells);
    for (const auto& entry : ObjectsPooler::instance->pooledObjectTemplates) EXPECT_TRUE(entry.willGrow) << entry.obj.name;
}

TEST_F(TerraceSceneTest, EveryEnemyTemplateIsHurtByBulletsThroughItsOwnKindsHealth) {
    LoadAtLevel(1);
    Frames(1);
    const auto names = Terrace::RoboNames();
    const int vortan = LayerMask::NameToLayer("Vortan");
    for (int k = 0; k < kTerraceKinds; ++k) {
        GameObject& copy = *Copies(names[static_cast<std::size_t>(k)]).front();
        SCOPED_TRACE(copy.name);
        std::vector<Collider*> colliders = copy.GetComponentsInChildren<Collider>(true);
        // Without a collider the loop below would check nothing and the template would pass.
        ASSERT_FALSE(colliders.empty());
        for (Collider* c : colliders) {
            EXPECT_EQ(c->gameObject().layer, vortan);  // bullets stop on it
            // Starts from the collider's own object, which may be a child, so each part that can
            // be hit must lead to a health component.
            Damageable* health = FindHitTarget(c->gameObject());
            ASSERT_NE(health, nullptr);
            // The snake takes damage through its own class, while the other five kinds share
            // TerraceRoboHealth and differ by index and the mech flag.
            if (k == kSnake) {
                EXPECT_EQ(dynamic_cast<Snake*>(health)->roboIndex, kSnake);
            } else {
                auto* terraceHealth = dynamic_cast<TerraceRoboHealth*>(health);
                ASSERT_NE(terraceHealth, nullptr);
                EXPECT_EQ(terraceHealth->roboIndex, k);
                EXPECT_EQ(terraceHealth->isMech, k == kMechBot);
            }
        }
    }
    // One copy stands for its kind in these checks of the references and lists that the behaviour
    // uses.
    auto* mech = Copies("MechBot").front()->GetComponent<MechBot>();
    EXPECT_TRUE(mech->mainGo && mech->crack && mech->audioSource);
    EXPECT_GE(mech->gunEnds.size(), 2u);
    EXPECT_EQ(mech->audioClips.size(), 3u);
    auto* turret = Copies("Turret").front()->GetComponent<Turret>();
    EXPECT_TRUE(turret->mainGo && turret->anim && turret->gunEnd && turret->audioSource);
    auto* mine = Copies("MineBot").front()->GetComponent<MineBot>();
    EXPECT_TRUE(mine->mainGo && mine->anim && mine->audioSource);
    auto* snake = Copies("Snake").front()->GetComponent<Snake>();
    EXPECT_GE(snake->bodyParts.size(), 5u);
    EXPECT_TRUE(Copies("Saucer").front()->GetComponent<TerraceUFO>()->model);
    EXPECT_NE(Copies("TerraceDrone").front()->GetComponent<WaypointFollow>(), nullptr);
}

TEST_F(TerraceSceneTest, ALevelOneGameSendsAllSixKindsAndEachComesIntoPlay) {
    TerraceSpawner& t = LoadAtLevel(1);
    std::set<std::string> seen;
    bool mechLanded = false, cracked = false;
    // Ends as soon as all six kinds, a landed mech and a crack have been seen; 60 * 50 = 3000
    // frames is the limit if one never comes.
    for (int frame = 0; frame < 60 * 50 && (seen.size() < 6 || !mechLanded || !cracked); ++frame) {
        Frames(1);
        for (const std::string& name : Terrace::RoboNames())
            for (GameObject* copy : Copies(name))
                if (copy->activeInHierarchy()) seen.insert(copy->name);
        // Latched with |=, because a mech that has landed may be inactive again in a later frame.
        // The exact comparison requires it to come to rest at precisely -24.
        for (GameObject* m : Copies("MechBot")) mechLanded |= m->activeSelf() && m->transform().position().y == -24;
        cracked |= !FindObjectsOfType<AutoDestroy>().empty();
    }
    EXPECT_TRUE(t.enabled());
    // Level 1 plays the first row of the table.
    EXPECT_EQ(t.maxSpawnRobos, t.roboCounts.front().roboCounts);
    for (const std::string& name : Terrace::RoboNames()) EXPECT_EQ(seen.count(name + "(Clone)"), 1u) << name;
    EXPECT_TRUE(mechLanded);
    EXPECT_TRUE(cracked);
}

// A copy's first activation comes before the spawner tells it its spot: where it waits then is
// the template's, and a live collider there must not stand in the player's line of fire.
TEST_F(TerraceSceneTest, AGroundEnemyNeverWaitsInsideThePlayerNotEvenOnItsFirstUse) {
    TerraceSpawner& t = LoadAtLevel(1);
    std::set<std::string> seen;
    for (int frame = 0; frame < 60 * 50 && seen.size() < 3; ++frame) {
        Frames(1);
        for (const char* name : {"MineBot", "MechBot", "Turret"})
            for (GameObject* copy : Copies(name)) {
                // Copies still waiting in the pool may lie anywhere; only active ones can stand in
                // the way.
                if (!copy->activeInHierarchy()) continue;
                seen.insert(name);
                // Checked in every frame, including the one in which a copy first becomes active,
                // so a single frame at the template's place within 25 units of the player fails.
                EXPECT_GT(Vector3::Distance(copy->transform().position(), t.player->position()), 25.0f)
                    << name << " in frame " << frame;
            }
    }
    // Guards against an empty pass: if a kind never appeared, the distance check would not have
    // run for it.
    EXPECT_EQ(seen.size(), 3u);
}

// The level is 2, yet the last row is expected, so this scene does not pick its row by level. Two
// frames let the controller choose the game type and enable the terrace spawner in place of the
// career one.
TEST_F(TerraceSceneTest, SceneThreeIsTheGameSceneWithTheTablesLastRowUnderMultiplayerRules) {
    TerraceSpawner& t = LoadAtLevel(2, Scenes::kTerraceGame);
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::kTerraceGameName);
    Frames(2);
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(CareerRoboSpawn::instance->enabled());
    EXPECT_EQ(GameController::instance->gameType, GameType::multiplayer);
    EXPECT_EQ(t.maxSpawnRobos, t.roboCounts.back().roboCounts);
}

}  // namespace
}  // namespace zentara::test
