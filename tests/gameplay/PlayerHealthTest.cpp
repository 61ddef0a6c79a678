// The player's health: full from the saved armour, the bar, death once, and where damage lands.
#include <gtest/gtest.h>

#include "gameplay/GameTestFixture.h"

using namespace platform;
using namespace zentara::test;

namespace {

// Applies damage directly to the player's health in a loaded game and reads back the health, the
// bar, the dead flag and the logged "Career_Lose" events. Start builds the scene from saved
// progress, which supplies the full health and the mode. Tests that loop over cases shut the
// engine down before they call Start again, so each case begins with a new game.
class PlayerHealthTest : public GameTest {
protected:
    PlayerHealth& Start(int mode, int sceneIndex = 2, float health = 1000) {
        Prepare(2, mode);
        // Saved before the scene loads, because the player's full health is taken from the save
        // when the game starts.
        Progress().health = health;
        SaveManager::instance->UpdateState();
        LoadGame(sceneIndex);
        Frames(1);
        return *scene.health;
    }
};

TEST_F(PlayerHealthTest, ANewPlayerDiesOnTheTenthHundredAndTheBarFollows) {
    PlayerHealth& h = Start(0);
    EXPECT_FLOAT_EQ(h.maxHealth, 1000);
    EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), 1.0f);
    h.TakeDamage(100);
    EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), 0.9f);
    // Counts from 2 because one hit has already landed; after the ninth, 100 of 1000 is left and
    // the player still lives.
    for (int i = 2; i <= 9; ++i) h.TakeDamage(100);
    EXPECT_FALSE(h.isDead);
    EXPECT_FALSE(scene.controller->gameWinOver);
    h.TakeDamage(100);
    EXPECT_TRUE(h.isDead) << "zero counts as dead";
    EXPECT_TRUE(scene.controller->gameWinOver);
    EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), 0.0f);
    EXPECT_EQ(Logged("Career_Lose"), 1);
}

TEST_F(PlayerHealthTest, DamageAfterTheGameIsOverChangesNothing) {
    for (bool won : {true, false}) {
        Engine::Shutdown();
        // The fixture's event list outlives the engine, so the events of one pass would otherwise
        // be counted in the next.
        events.clear();
        PlayerHealth& h = Start(0);
        scene.controller->GameWinOver(won);
        h.TakeDamage(5000);
        EXPECT_FLOAT_EQ(h.currentHealth, 1000) << won;
        EXPECT_FALSE(h.isDead);
        // Losing logs the event once through GameWinOver itself; the later damage must not add a
        // second.
        EXPECT_EQ(Logged("Career_Lose"), won ? 0 : 1);
    }
}

// Scene 3 alone does not block damage, as the middle case drops to 900. The saved multiplayer mode
// is what blocks it, in scene 2 as in scene 3.
TEST_F(PlayerHealthTest, NoDamageLandsInMultiplayerNorInSceneThreeWhenMultiplayerIsSaved) {
    struct Case {
        const char* name;
        int mode, sceneIndex;
        float healthAfter;
    } cases[] = {{"multiplayer", 1, 2, 1000}, {"scene 3, career saved", 0, 3, 900}, {"scene 3, multiplayer saved", 1, 3, 1000}};
    for (const Case& c : cases) {
        Engine::Shutdown();
        PlayerHealth& h = Start(c.mode, c.sceneIndex);
        h.TakeDamage(100);
        EXPECT_FLOAT_EQ(h.currentHealth, c.healthAfter) << c.name;
    }
}

// 400 + 100 gives 500, above the maximum of 400. The ratio would be 1.25, but the bar shows 1.
TEST_F(PlayerHealthTest, NegativeDamageHealsWithoutABoundAndTheBarStaysFull) {
    PlayerHealth& h = Start(0, 2, 400);
    h.TakeDamage(-100);
    EXPECT_FLOAT_EQ(h.currentHealth, 500);
    EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), 1.0f);
}

TEST_F(PlayerHealthTest, HealthMayGoBelowZeroAndThePlayerDiesOnlyOnce) {
    PlayerHealth& h = Start(0, 2, 50);
    h.TakeDamage(80);
    h.TakeDamage(80);
    // 50 - 80 = -30; the second hit is ignored because the game is over by then, or this would be
    // -110.
    EXPECT_FLOAT_EQ(h.currentHealth, -30);
    EXPECT_EQ(Logged("Career_Lose"), 1);
}

}  // namespace
