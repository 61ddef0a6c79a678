// The career spawner: targets by level and mode, the tally, portals opened by kills, and the
// win. Robots are sent by real portals; a kill is what a robot's health reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/GameTestFixture.h"
#include "platform/log/Log.h"

using namespace platform;
using namespace zentara::test;

namespace {

// Sends robots through real portals and shoots them through their health, then reads the outcome
// from the tally text, the spawner's counters, the controller's end flag and the logged events.
// Arena builds the scene and runs one frame, so it comes first in the tests that need a scene.
// UntilInGame then runs frames until enough robots have arrived, and Kill lets the spawner hear of
// each loss. Robots leave the active list as they die, so the tests take a copy of that list
// before they shoot.
class CareerRoboSpawnTest : public GameTest {
protected:
    // The options must be in `arena` before LoadGame, because the scene builder reads that member
    // while the scene loads. The one frame at the end lets the Start hooks run, so the tally is
    // already written on return.
    GameScene& Arena(int level, int mode, ArenaOptions options = {}, bool ar = false) {
        Prepare(level, mode, false, ar);
        arena = options;
        GameScene& s = LoadGame();
        Frames(1);
        return s;
    }
    /// Runs until `n` robots are in the game.
    bool UntilInGame(const GameScene& s, std::size_t n) {
        // Counts the robots active at this moment, not all that ever arrived, so kills made
        // earlier lower the number it waits on.
        return RunUntil([&] { return ActiveRobots(s).size() >= n; }, 2000);
    }
    const std::string& Tally(const GameScene& s) { return s.career->objectivesTexts->text; }
};

TEST_F(CareerRoboSpawnTest, TheTargetFollowsTheLevelAndMultiplayerHasNone) {
    // The career rows sit on both sides of each step: 14 and 15, 29 and 30, 44 and 45. They fit
    // five more robots for each 15 levels, held at 20: level 30 gives 15, and level 100 still
    // gives 20.
    struct Case {
        int mode, level, target;
    } cases[] = {{0, 1, 5},   {0, 14, 5},  {0, 15, 10},  {0, 29, 10},       {0, 30, 15},
                 {0, 44, 15}, {0, 45, 20}, {0, 100, 20}, {1, 3, 99999999}, {1, 50, 99999999}};
    for (const Case& c : cases)
        EXPECT_EQ(CareerRoboSpawn::TargetFor(c.mode, c.level), c.target) << c.mode << " " << c.level;
}

TEST_F(CareerRoboSpawnTest, LevelOneOpensOnePortalOneFrameInAndIsWonOnTheFifthKill) {
    // Saved level 1 would go to the terrace in the normal view, so the arena is reached with level
    // 2, whose target is also five.
    GameScene& s = Arena(2, 0);
    EXPECT_EQ(Tally(s), "ROBOS 0/5");
    // Start has written the tally, but the portal opens only with the frame after it.
    EXPECT_TRUE(OpenPortals(s).empty());
    Frames(1);
    ASSERT_EQ(OpenPortals(s).size(), 1u);
    EXPECT_FLOAT_EQ(OpenPortals(s)[0]->transform().localScale().x, 2.0f);
    ASSERT_TRUE(UntilInGame(s, 5));
    // A copy of the list, so the indexes 0 to 4 keep naming the same robots while the kills switch
    // them off.
    auto robots = ActiveRobots(s);
    for (int i = 0; i < 4; ++i) Kill(s, *robots[i]);
    EXPECT_EQ(Tally(s), "ROBOS 4/5");
    EXPECT_FALSE(s.controller->gameWinOver);
    Kill(s, *robots[4]);
    EXPECT_TRUE(s.controller->gameWinOver);
    EXPECT_EQ(Tally(s), "ROBOS 5/5");
    EXPECT_EQ(Logged("Career_Win"), 1);
    EXPECT_EQ(s.career->spawnedRobos, 5);
}

TEST_F(CareerRoboSpawnTest, AtLevelFifteenTheKillThatLeavesOneOpensTheSecondPortalAndTheTenthWins) {
    // Level 16 has a target of ten, which takes two portals of five robots each.
    GameScene& s = Arena(16, 0);
    ASSERT_TRUE(UntilInGame(s, 5));
    RunSeconds(1);  // the first portal is closing
    auto firstWave = ActiveRobots(s);
    for (int i = 0; i < 3; ++i) Kill(s, *firstWave[i]);
    Frames(2);
    EXPECT_TRUE(OpenPortals(s).empty() || OpenPortals(s).size() == 1u);
    // The first portal may still be closing or may be gone, so the number is measured and the new
    // portal is checked as one more than it.
    const std::size_t openBefore = OpenPortals(s).size();
    Kill(s, *firstWave[3]);
    EXPECT_EQ(s.career->totalRobosInGame, 1);
    // The five robots of the second portal are counted within the kill itself, a frame before that
    // portal shows and before they arrive.
    EXPECT_EQ(s.career->spawnedRobos, 10);
    Frames(1);
    EXPECT_EQ(OpenPortals(s).size(), openBefore + 1);
    // With the first wave gone, the wait for five below can only be met by the whole second wave.
    Kill(s, *firstWave[4]);
    ASSERT_TRUE(UntilInGame(s, 5));
    for (GameObject* robot : ActiveRobots(s)) Kill(s, *robot);
    EXPECT_EQ(s.career->totalRobosDestroyed, 10);
    EXPECT_TRUE(s.controller->gameWinOver);
    EXPECT_EQ(Tally(s), "ROBOS 10/10");
    EXPECT_EQ(s.career->spawnedRobos, 10) << "no portal beyond the target";
}

TEST_F(CareerRoboSpawnTest, ALevelAboveFiveIsWonWhenEveryRobotIsShotTheMomentItArrives) {
    // The target of level 30 is 15, so three portals are needed even though the robots never
    // gather.
    GameScene& s = Arena(30, 0);
    int kills = 0;
    RunUntil(
        [&] {
            for (GameObject* robot : ActiveRobots(s)) {
                Kill(s, *robot);
                ++kills;
            }
            // Checked after the kills of the same pass, so the run stops as soon as the fifteenth
            // has won.
            return s.controller->gameWinOver;
        },
        50 * 60);
    EXPECT_TRUE(s.controller->gameWinOver) << "stuck at " << Tally(s);
    EXPECT_EQ(kills, 15);
    EXPECT_EQ(Tally(s), "ROBOS 15/15");
}

TEST_F(CareerRoboSpawnTest, AfterTheGameIsOverAKillThatLeavesOneOpensNothingAndLeavesTheTally) {
    GameScene& s = Arena(16, 0);
    ASSERT_TRUE(UntilInGame(s, 5));
    auto robots = ActiveRobots(s);
    // Three kills leave two robots, one short of the kill that would open the second portal.
    for (int i = 0; i < 3; ++i) Kill(s, *robots[i]);
    s.controller->GameWinOver(false);
    // Shorter than the four seconds after which the game leaves for the menu, so the scene and its
    // robots still exist.
    RunSeconds(1);
    const std::size_t open = OpenPortals(s).size();
    Kill(s, *robots[3]);
    EXPECT_EQ(Tally(s), "ROBOS 3/10");
    EXPECT_EQ(s.career->spawnedRobos, 5);
    Frames(2);
    // Fewer is allowed, since the first portal may finish closing during these frames.
    EXPECT_LE(OpenPortals(s).size(), open);
}

TEST_F(CareerRoboSpawnTest, TheLastKillAfterTheLossDoesNotTurnItIntoAWin) {
    GameScene& s = Arena(2, 0);
    ASSERT_TRUE(UntilInGame(s, 5));
    // Taken before the loss; these five are the whole target, so killing them all would win a game
    // still running.
    auto robots = ActiveRobots(s);
    s.controller->GameWinOver(false);
    for (GameObject* robot : robots) Kill(s, *robot);
    EXPECT_EQ(Logged("Career_Lose"), 1);
    EXPECT_EQ(Logged("Career_Win"), 0);
    EXPECT_EQ(s.gameOver->statusText->text, "YOU LOSE");
    // Reads the record back from the store, so the level check covers what was saved and not just
    // the state in memory.
    SaveManager::instance->Load();
    EXPECT_EQ(Progress().playerLevel, 2);
}

TEST_F(CareerRoboSpawnTest, InMultiplayerTheTallyReadsTheEndlessTargetAndKillsNeverWin) {
    GameScene& s = Arena(2, 1);
    EXPECT_EQ(Tally(s), "ROBOS 0/99999999");
    int kills = 0;
    // The limit of 50 * 40 frames is 40 seconds, less than the 45 of the multiplayer countdown, so
    // the clock cannot end the game first.
    RunUntil(
        [&] {
            for (GameObject* robot : ActiveRobots(s)) {
                Kill(s, *robot);
                ++kills;
            }
            return kills >= 30;
        },
        50 * 40);
    EXPECT_GE(kills, 30) << "portals keep opening";
    EXPECT_FALSE(s.controller->gameWinOver);
    // One pass may kill several robots and go past 30, so the expected text is made from the real
    // count.
    EXPECT_EQ(Tally(s), "ROBOS " + std::to_string(kills) + "/99999999");
}

TEST_F(CareerRoboSpawnTest, InThePassthroughViewPortalsAreFourTimesTheirSize) {
    GameScene& s = Arena(2, 0, {}, true);
    Frames(1);
    ASSERT_EQ(OpenPortals(s).size(), 1u);
    // The same portal has scale 2 in the normal view.
    EXPECT_FLOAT_EQ(OpenPortals(s)[0]->transform().localScale().z, 4.0f);
}

TEST_F(CareerRoboSpawnTest, ASwitchedOffSpawnerOpensNoPortal) {
    GameScene& s = Arena(1, 0);  // a terrace level: the controller leaves it off
    RunSeconds(3);
    EXPECT_TRUE(OpenPortals(s).empty());
    EXPECT_TRUE(Arrivals().empty());
}

TEST_F(CareerRoboSpawnTest, APortalThePoolCannotGiveIsSkippedWithOneWarning) {
    // An empty portal pool that may not grow has nothing to hand out.
    ArenaOptions none;
    none.portals = 0;
    none.portalsGrow = false;
    // Starts listening before the scene loads, so messages from the load would be counted too.
    platform::LogCapture log;
    GameScene& s = Arena(2, 0, none);
    RunSeconds(3);
    const std::string err = log.text();
    // One line break is one message: a warning repeated every frame, or any other message, fails
    // here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Portal"), std::string::npos);
    EXPECT_EQ(Tally(s), "ROBOS 0/5");
    EXPECT_FALSE(s.controller->gameWinOver);
}

}  // namespace
