// Whole games, headless: the executable with autoplay wins a new player's first game (a terrace
// level) and career level 2 and saves them, a multiplayer match runs its 45 seconds, and a lost
// game, in the arena or on the terrace, saves nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/AnalyticsSaveManager.h"
#include "app/ZentaraProcess.h"
#include "content/GameSession.h"
#include "enemies/DroppingBot.h"
#include "enemies/MineBot.h"
#include "enemies/RoboAttack.h"
#include "gameplay/ObjectsPooler.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"

using namespace platform;

namespace zentara::test {
namespace {

std::string StoredPlayerId(const std::string& dir) { return StoredAnalytics(dir).playerId; }

// The number on the run's "seed: N" line, or an empty text.
std::string SeedLine(const std::string& out) {
    // The 6 is the length of "seed: ". With the text found at 10 and the line ending at 18, the
    // number starts at 16 and has 18 - 10 - 6 = 2 characters.
    const auto at = out.find("seed: ");
    return at == std::string::npos ? std::string() : out.substr(at + 6, out.find('\n', at) - at - 6);
}

// Runs a session inside the test process, so a test can reach live objects such as the pool and
// the save manager. The engine and the preferences store are shared by the whole process, which is
// why they are reset around each test.
class WholeGameTest : public ::testing::Test {
protected:
    // Clears what an earlier test left in the engine, then opens the store on this test's
    // directory. Both must happen before a test body creates its GameSession, so that the game
    // starts from this directory's records.
    void SetUp() override {
        Engine::Shutdown();
        PlayerPrefs::Open(dir.path());
    }
    // The engine goes down while the store is still open, and the directory member is destroyed
    // only after this. A session local to a test body has already been destroyed by then.
    void TearDown() override {
        Engine::Shutdown();
        PlayerPrefs::Close();
    }
    /// Plays frames until the main menu is reached (or the limit); returns the frames run.
    int PlayToMenu(GameSession& session, int maxFrames) {
        int frames = 0;
        // The three calls form one frame and keep this order, with the session's own work on both
        // sides of the engine's. The menu is checked before each frame, so a session already there
        // runs none. Reaching the limit is not reported as a failure; callers check menuReached
        // themselves.
        while (!session.menuReached() && frames < maxFrames) {
            session.BeforeFrame(static_cast<float>(app.frameTime()));
            app.RunFrame();
            session.AfterFrame();
            ++frames;
        }
        return frames;
    }

    zentara::testing::TempDir dir;
    // A fixed step of 0.02 seconds makes 50 frames one second of game time, so limits written as
    // "60 * 50" read as 60 seconds.
    HeadlessApp app{1.0 / 50.0};
};

TEST(ZentaraExecutable, AutoplayWinsCareerLevelTwoAndTheSaveReadsLevelThree) {
    zentara::testing::TempDir dir;
    const ProcessRun run = RunZentara("--headless --scene 2 --autoplay --level 2 --seed 7 --data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("event: Career Play\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("result: win level=2 score="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("event: Career Win\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("result: lose"), std::string::npos) << run.out;
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.playerLevel, 3);
    EXPECT_EQ(saved.tokens, 100);
}

// Two unseeded starts must differ in both their seed and their player id, and a third start given
// the first one's seed must draw the first one's id again. The length check comes first because
// two empty ids would also pass the final equality.
TEST(ZentaraExecutable, EveryFreshStartIsADifferentGameUnlessTheSeedIsGiven) {
    zentara::testing::TempDir first, second, again;
    const std::string quick = "--headless --level 2 --frames 3 --data-dir ";
    const ProcessRun a = RunZentara(quick + first.path());
    const ProcessRun b = RunZentara(quick + second.path());
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    ASSERT_EQ(StoredPlayerId(first.path()).size(), 12u);
    EXPECT_NE(StoredPlayerId(first.path()), StoredPlayerId(second.path()));
    ASSERT_FALSE(SeedLine(a.out).empty()) << a.out;
    EXPECT_NE(SeedLine(a.out), SeedLine(b.out));
    // The printed seed repeats the run: the same id is drawn on a fresh data directory.
    const ProcessRun repeat = RunZentara("--seed " + SeedLine(a.out) + " " + quick + again.path());
    EXPECT_EQ(SeedLine(repeat.out), SeedLine(a.out));
    EXPECT_EQ(StoredPlayerId(again.path()), StoredPlayerId(first.path()));
}

// Refused arguments end the program with code 2, whichever check catches them. Scene 7 is inside
// the number range the option parser states, so its refusal comes from a check beyond that range.
TEST(ZentaraExecutable, BadArgumentsAndHelp) {
    const ProcessRun help = RunZentara("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
    EXPECT_EQ(RunZentara("--level zero").exitCode, 2);
    EXPECT_EQ(RunZentara("--headless --level 99999999999").exitCode, 2);
    EXPECT_EQ(RunZentara("--headless --scene 7").exitCode, 2);
}

// Both runs share one directory, so the second continues from the record the first one left. The
// win then takes it from level 1 to 2.
TEST(ZentaraExecutable, ANewPlayersFirstGameIsATerraceLevelThatAutoplayWinsAndSaves) {
    zentara::testing::TempDir dir;
    // Started and left at once, a fresh save is stored as it begins: at level 1.
    EXPECT_EQ(RunZentara("--headless --scene 2 --frames 3 --data-dir " + dir.path()).exitCode, 0);
    EXPECT_EQ(StoredProgress(dir.path()).playerLevel, 1);
    const ProcessRun run = RunZentara("--headless --scene 2 --autoplay --seed 5 --data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("event: Career Play\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("result: win level=1 score="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("event: Career Win\n"), std::string::npos) << run.out;
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.playerLevel, 2);
    EXPECT_EQ(saved.tokens, 100);
}

TEST_F(WholeGameTest, MultiplayerMatchEndsFortyFiveSecondsAfterItBeganWithOneMoreWin) {
    // The event callback below holds a reference to this list, so the list is declared before the
    // session and outlives it.
    std::vector<std::string> events;
    GameSetup setup;
    setup.mode = 1;
    setup.seed = 11;
    setup.autoplay = true;
    GameSession session(setup);
    session.onEvent = [&](const std::string& e) { events.push_back(e); };
    // The limit is 60 seconds of game time, 15 more than the match lasts. The 0.05 second
    // tolerance on the result is two and a half frames.
    PlayToMenu(session, 60 * 50);
    ASSERT_EQ(session.results().size(), 1u);
    const GameResult& result = session.results().front();
    EXPECT_TRUE(result.multiplayer);
    EXPECT_TRUE(result.win);
    EXPECT_NEAR(result.seconds, 45.0, 0.05);
    EXPECT_FLOAT_EQ(result.damageTaken, 0);  // no damage lands in multiplayer
    EXPECT_GT(result.score, 0);
    EXPECT_TRUE(session.menuReached());
    EXPECT_EQ(SaveManager::instance->state.multiWins, 1);
    EXPECT_EQ(SaveManager::instance->state.tokens, 100);
    EXPECT_NE(std::find(events.begin(), events.end(), "Multiplayer Play"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Milti Win"), events.end());
}

// Every terrace enemy's blow kills.
void MakeTerraceDeadly() {
    // Changes the live pooled copies, so it has an effect only once the pool has been filled. A
    // copy is checked for all three kinds of attack, and empty slots are skipped.
    for (auto& copy : ObjectsPooler::instance->pooledObjectList) {
        if (!copy) continue;
        if (auto* attack = copy->GetComponent<RoboAttack>()) attack->damageAmount = 1e6f;
        if (auto* gun = copy->GetComponent<DroppingGun>()) gun->damage = 1e6f;
        if (auto* mine = copy->GetComponent<MineBot>()) mine->damage = 1e6f;
    }
}

// The first frame is run by hand because the enemies have to exist before their damage can be
// raised. The rest is played for at most 120 seconds of game time.
TEST_F(WholeGameTest, LosingATerraceGameSavesNothing) {
    std::vector<std::string> events;
    GameSetup setup;
    setup.level = 1;
    setup.seed = 9;
    GameSession session(setup);  // no autoplay: nothing is shot, the enemies win
    session.onEvent = [&](const std::string& e) { events.push_back(e); };
    app.RunFrame();  // the pool fills
    session.AfterFrame();
    MakeTerraceDeadly();
    PlayToMenu(session, 120 * 50);
    ASSERT_EQ(session.results().size(), 1u);
    EXPECT_FALSE(session.results().front().win);
    EXPECT_EQ(session.results().front().level, 1);
    EXPECT_TRUE(session.menuReached());
    EXPECT_NE(std::find(events.begin(), events.end(), "Career Lose"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "Career Win"), events.end());
    // StoredProgress shuts the engine down and closes the store before it reads the file afresh,
    // so it comes after the checks on the running session.
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.playerLevel, 1);
    EXPECT_EQ(saved.tokens, 0);
}

// Level 2 in the save comes from the setup, since a fresh record starts at 1; the loss must not
// move it to 3. The live state is checked before the stored one, because reading the stored record
// shuts down the engine that holds the save manager.
TEST_F(WholeGameTest, LosingToOverwhelmingRobotsSavesNothing) {
    std::vector<std::string> events;
    GameSetup setup;
    setup.level = 2;
    setup.seed = 5;
    GameSession session(setup);
    session.onEvent = [&](const std::string& e) { events.push_back(e); };
    app.RunFrame();  // the pool fills
    session.AfterFrame();
    // An empty slot yields a null pointer here, so one condition skips both missing copies and
    // copies without this attack.
    for (auto& copy : ObjectsPooler::instance->pooledObjectList)
        if (auto* attack = copy ? copy->GetComponent<RoboAttack>() : nullptr) attack->damageAmount = 1e6f;
    PlayToMenu(session, 120 * 50);
    ASSERT_EQ(session.results().size(), 1u);
    EXPECT_FALSE(session.results().front().win);
    EXPECT_EQ(session.results().front().level, 2);
    EXPECT_TRUE(session.menuReached());
    EXPECT_EQ(SaveManager::instance->state.playerLevel, 2);
    EXPECT_EQ(SaveManager::instance->state.tokens, 0);
    EXPECT_NE(std::find(events.begin(), events.end(), "Career Lose"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "Career Win"), events.end());
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.playerLevel, 2);
    EXPECT_EQ(saved.tokens, 0);
}

}  // namespace
}  // namespace zentara::test
