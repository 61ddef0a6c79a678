/*
 * Loads the registered game and main menu scenes in a headless test engine and checks what they
 * contain and how they behave over their first frames. The fixture opens the preference store in a
 * temporary directory and registers the scenes before a test body runs. A test then loads a scene,
 * reaches its objects through their static instances, and either inspects them before a frame has
 * run or advances a few frames to let start-up logic act. Progress is changed directly on the live
 * save state, so that has to happen after a first load has created the save manager.
 */
#include <gtest/gtest.h>

#include <set>

#include "ads/AdManager.h"
#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "content/RobotKinds.h"
#include "content/Scenes.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOver.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/Shooter.h"
#include "gameplay/TerraceSpawner.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"
#include "ui/BackButton.h"
#include "services/DisplayMessage.h"
#include "services/FadeManager.h"
#include "xr/CamDrag.h"
#include "xr/FixedTouchField.h"
#include "xr/GyroControl.h"

using namespace platform;

namespace zentara::test {
namespace {

// The directory is a member, so it outlives the destructor's body: the store is closed before its
// folder is destroyed.
class GameSceneTest : public EngineTest {
protected:
    GameSceneTest() {
        PlayerPrefs::Open(dir.path());
        Scenes::RegisterAll();
    }
    ~GameSceneTest() override {
        Engine::Shutdown();  // the managers go before their store closes
        PlayerPrefs::Close();
    }
    template <class T>
    int Count() const {
        // The cast keeps the count signed, so it compares with plain integer literals in the
        // expectations.
        return static_cast<int>(FindObjectsOfType<T>(true).size());
    }

    zentara::testing::TempDir dir;
};

TEST_F(GameSceneTest, GameSceneSuppliesEveryReferenceTheGameReads) {
    SceneManager::LoadSceneImmediately(Scenes::kGame);
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::kGameName);
    // No frame runs in this test, so the values seen here are those the scene was built with,
    // before the controller has acted.
    GameController* gc = GameController::instance.get();
    // Fatal on purpose: the lines below dereference the pointer, and a null one would crash the
    // run instead of reporting a failure.
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(gc->gyroControl && gc->camDrag && gc->tutorial && gc->playerParent && gc->player);
    EXPECT_TRUE(gc->careerRoboSpawn && gc->terraceSpawner && gc->scoreText && gc->timeText);
    EXPECT_FALSE(gc->nonMultiObjs.empty());
    EXPECT_FALSE(gc->multiObjs.empty());
    // Neither spawner may start before the controller has chosen the mode.
    EXPECT_FALSE(gc->careerRoboSpawn->enabled());
    EXPECT_FALSE(gc->terraceSpawner->enabled());
    EXPECT_EQ(gc->player->gameObject().tag, "Player");
    EXPECT_NE(gc->player->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(gc->player->IsChildOf(*gc->playerParent));
    ASSERT_NE(PlayerHealth::instance.get(), nullptr);
    EXPECT_TRUE(PlayerHealth::instance->healthBar);
    EXPECT_TRUE(gc->camDrag->touchField);

    auto* over = gc->GetComponent<GameOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->careerGo && over->multiGo && over->statusBg && over->statusText && over->levelText &&
                over->scoreText && over->tokensText && over->playerName && over->playerFlag && over->playerScore &&
                over->oppName && over->oppFlag && over->oppScore);
    EXPECT_EQ(over->statusColors.size(), 2u);
    EXPECT_FALSE(over->flagSprites.empty());
    EXPECT_FALSE(over->gameOverGos.empty());
    EXPECT_FALSE(over->nonGameOverGos.empty());

    Shooter* shooter = Shooter::instance.get();
    ASSERT_NE(shooter, nullptr);
    EXPECT_TRUE(shooter->gunEnd && shooter->muzzleFlash && shooter->laserSound && shooter->cam);
    // Compares addresses, not positions: the shooter must aim with the very transform that the
    // drag control sits on, so that a drag turns the aim too.
    EXPECT_EQ(shooter->cam.get(), &gc->camDrag->transform());
    EXPECT_GE(CareerRoboSpawn::instance->portalPoints.size(), 3u);
    EXPECT_GE(CareerRoboSpawn::instance->maxRobos, 7);
    EXPECT_TRUE(FadeManager::instance && FadeManager::instance->fadeImage);
    EXPECT_TRUE(DisplayMessage::instance && DisplayMessage::instance->infoGo && DisplayMessage::instance->infoTxt);

    // Collects template names in a set, so each count below is 0 or 1.
    std::set<std::string> pooled;
    for (const auto& entry : ObjectsPooler::instance->pooledObjectTemplates) {
        pooled.insert(entry.obj.name);
        EXPECT_TRUE(entry.willGrow) << entry.obj.name;
    }
    std::vector<std::string> wanted{"ShooterBulletArena", "HitParticles", "SmallExplosionEffect", "Portal"};
    // Robot names are taken from the game's own list, so a new robot kind fails here until the
    // pool has a template of that name.
    for (const auto& name : RobotNames()) wanted.push_back(name);
    for (const auto& name : wanted) EXPECT_EQ(pooled.count(name), 1u) << name;
}

TEST_F(GameSceneTest, FirstFrameStartsAnArenaLevelWithOnePortalOnTheWay) {
    SceneManager::LoadSceneImmediately(Scenes::kGame);
    // Set between the load and the first frame, while the spawners are still off, so the level is
    // in place when the controller starts the arena. Level 2 gives the target of five robots
    // expected below.
    SaveManager::instance->state.playerLevel = 2;
    Frames(2);
    EXPECT_TRUE(GameController::instance->careerRoboSpawn->enabled());
    EXPECT_FALSE(GameController::instance->terraceSpawner->enabled());
    EXPECT_EQ(CareerRoboSpawn::instance->objectivesTexts->text, "ROBOS 0/5");
    int portals = 0;
    // The pool also holds idle copies and may hold empty entries, so an entry adds 1 only if it
    // exists, is a portal copy and is active.
    for (auto& copy : ObjectsPooler::instance->pooledObjectList)
        portals += copy && copy->name == "Portal(Clone)" && copy->activeInHierarchy();
    EXPECT_EQ(portals, 1);
}

// Names come from the player's keyboard and from the server: the result screen draws them as
// they stand, markup and all, never reshaped by it.
TEST_F(GameSceneTest, TheMultiplayerResultShowsBothNamesAsTypedMarkupAndAll) {
    // This first load only provides the save manager. The mode and the names are then written to
    // its state, and the second load builds a game scene that starts with them already set.
    SceneManager::LoadSceneImmediately(Scenes::kGame);
    SaveState& progress = SaveManager::instance->state;
    progress.gameModeSelected = 1;
    progress.userName = "<b>Ann</b>";
    progress.oppName = "<size=400>Bo</size><color=red>!";
    SaveManager::instance->UpdateState();
    SceneManager::LoadSceneImmediately(Scenes::kGame);
    Frames(2);
    // Ending the match is what brings up the multiplayer panel. The texts are read through
    // shown(), the drawn form, since the raw text would keep its markup even if drawing had
    // consumed it.
    GameController::instance->GameWinOver(true);
    auto* over = GameController::instance->GetComponent<GameOver>();
    ASSERT_TRUE(over->multiGo->activeSelf());
    EXPECT_EQ(over->playerName->shown(), "<b>Ann</b> (YOU)");
    EXPECT_EQ(over->oppName->shown(), "<size=400>Bo</size><color=red>!");
    EXPECT_EQ(over->playerScore->shown(), over->playerScore->text);
}

// Visits menu, game and menu again. Each scene brings its own managers, so without the removal of
// later copies the counts would rise with every visit.
TEST_F(GameSceneTest, EverySceneCarriesThePersistentManagersAndLaterCopiesGoAway) {
    SceneManager::LoadSceneImmediately(Scenes::kMainMenu);
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::kMainMenuName);
    Frames(1);
    // LoadScene, unlike the immediate form, needs frames to take effect, and the surplus managers
    // must be gone by the end of those frames as well.
    SceneManager::LoadScene(Scenes::kGame);
    Frames(2);
    SceneManager::LoadScene(Scenes::kMainMenu);
    Frames(2);
    EXPECT_EQ(Count<SaveManager>(), 1);
    EXPECT_EQ(Count<Quorin::XR::SaveManager>(), 1);
    EXPECT_EQ(Count<Quorin::Analytics::SaveManager>(), 1);
    EXPECT_EQ(Count<CustomAnalytics>(), 1);
    EXPECT_EQ(Count<AdManager>(), 1);
    EXPECT_EQ(Count<BackButton>(), 1);
    EXPECT_EQ(Count<GameController>(), 0);  // the game scene's objects went with it
}

}  // namespace
}  // namespace zentara::test
