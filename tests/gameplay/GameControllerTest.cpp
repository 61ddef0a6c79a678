// The game controller: the mode of the game by scene, saved mode, level and view; the countdown
// and the tutorial on real time; the score; the one end of a game; the back key.
#include <gtest/gtest.h>

#include "gameplay/GameTestFixture.h"
#include "platform/input/InputFeed.h"
#include "platform/services/AdNetwork.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace zentara::test;

namespace {

// Gives the local y angle in degrees. Its callers compare with a tolerance of 0.01 instead of
// testing for equality.
float Yaw(const Transform& t) { return t.localEulerAngles().y; }

class GameControllerTest : public GameTest {};

// With mode 0 in scene 2, level 1 plays on the terrace and level 2 in the arena; AR or multiplayer
// brings the arena back. The last case saves mode 0 and level 2, yet scene 3 gives the terrace
// under multiplayer rules. A yaw of 180 goes with the terrace and 0 with the arena. The fixture
// leaves both spawners disabled, so an enabled one has been chosen by the controller.
TEST_F(GameControllerTest, TheSavedModeLevelAndViewChooseSideSpawnerObjectsAndEvent) {
    struct Case {
        const char* name;
        int scene, level, mode;
        bool ar;
        GameType type;
        float yaw;
        bool careerOn, terraceOn, careerObjs, multiObjs;
        const char* event;
    } cases[] = {
        {"career level 1, normal view: terrace", 2, 1, 0, false, GameType::career, 180, false, true, true, false, "Career_Play"},
        {"career level 2: arena", 2, 2, 0, false, GameType::career, 0, true, false, true, false, "Career_Play"},
        {"career level 1 in AR: arena", 2, 1, 0, true, GameType::career, 0, true, false, true, false, "Career_Play"},
        {"multiplayer: arena", 2, 7, 1, false, GameType::multiplayer, 0, true, false, false, true, "Multiplayer_Play"},
        {"scene 3: terrace under multiplayer rules", 3, 2, 0, false, GameType::multiplayer, 180, false, true, false, true,
         "Skillz_Play"},
    };
    // The engine goes down first, so that Prepare sets up the managers on a fresh one. The events
    // are cleared as well, or the "Career_Play" of an earlier case would spoil the count of 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Shutdown();
        events.clear();
        Prepare(c.level, c.mode, false, c.ar);
        GameScene& s = LoadGame(c.scene);
        Frames(1);
        EXPECT_EQ(s.controller->gameType, c.type);
        EXPECT_NEAR(Yaw(*s.playerParent), c.yaw, 0.01f);
        EXPECT_EQ(s.career->enabled(), c.careerOn);
        EXPECT_EQ(s.terrace->enabled(), c.terraceOn);
        EXPECT_EQ(s.careerOnly->activeSelf(), c.careerObjs);
        EXPECT_EQ(s.multiOnly->activeSelf(), c.multiObjs);
        EXPECT_EQ(Logged(c.event), 1);
        EXPECT_EQ(s.controller->scoreText->text, "0");
        EXPECT_FALSE(s.controller->gameWinOver);
    }
}

// The menus store only 0 and 1; any other stored mode (an edited or damaged record) plays the
// career rules, so the game has a spawner and can end.
TEST_F(GameControllerTest, AnUnknownSavedModePlaysAsCareer) {
    // Level 2 stands for the arena and level 3 for the terrace, so an unknown mode is seen to
    // follow the same choice by level as mode 0, with a value above the known ones and one below
    // zero.
    struct Case {
        int mode, level;
        float yaw;
        bool careerOn, terraceOn;
    } cases[] = {{2, 2, 0, true, false}, {7, 2, 0, true, false}, {-1, 2, 0, true, false}, {7, 3, 180, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine::Shutdown();
        events.clear();
        Prepare(c.level, c.mode);
        // The parent starts turned by 45 degrees, so that an expected yaw of 0 can be met only if
        // the controller sets it, not by an untouched default.
        GameScene& s = LoadGame(2, [](GameScene& g) { g.playerParent->SetLocalEulerAngles({0, 45, 0}); });
        Frames(1);
        EXPECT_EQ(s.controller->gameType, GameType::career);
        EXPECT_NEAR(Yaw(*s.playerParent), c.yaw, 0.01f);
        EXPECT_EQ(s.career->enabled(), c.careerOn);
        EXPECT_EQ(s.terrace->enabled(), c.terraceOn);
        EXPECT_TRUE(s.careerOnly->activeSelf());
        EXPECT_FALSE(s.multiOnly->activeSelf());
        EXPECT_EQ(Logged("Career_Play"), 1);
        if (c.careerOn) {
            EXPECT_EQ(s.career->totalRobosSpawned, 5) << "the career target of the level";
        }
    }
}

// Level 1 in the normal view asks for the terrace. With the pointer null the player must still be
// turned to 180 and the start logged, and the arena spawner must not step in as a substitute.
TEST_F(GameControllerTest, ASceneWithoutATerraceSpawnerStillStartsATerraceLevel) {
    Prepare(1, 0);
    GameScene& s = LoadGame(2, [](GameScene& g) { g.controller->terraceSpawner = nullptr; });
    Frames(1);
    EXPECT_NEAR(Yaw(*s.playerParent), 180, 0.01f);
    EXPECT_FALSE(s.career->enabled());
    EXPECT_EQ(Logged("Career_Play"), 1);
}

// Gyro and drag exclude each other here. The third case saves the gyro choice but loads scene 3,
// where drag is expected all the same.
TEST_F(GameControllerTest, TheCameraControlFollowsTheSavedChoiceExceptInSceneThree) {
    struct Case {
        int scene;
        bool gyroMode, gyroOn, dragOn;
    } cases[] = {{2, true, true, false}, {2, false, false, true}, {3, true, false, true}};
    for (const Case& c : cases) {
        Engine::Shutdown();
        Prepare(2, 0);
        Progress().gyroMode = c.gyroMode;
        // Prepare saved the progress before gyroMode was changed, so it has to be saved a second
        // time.
        SaveManager::instance->UpdateState();
        GameScene& s = LoadGame(c.scene);
        Frames(1);
        EXPECT_EQ(s.gyro->enabled(), c.gyroOn) << c.scene << c.gyroMode;
        EXPECT_EQ(s.drag->enabled(), c.dragOn) << c.scene << c.gyroMode;
    }
}

// At half time scale, a countdown on game time would need twice as many frames, so the frame count
// tells real time from game time.
TEST_F(GameControllerTest, AMultiplayerGameEndsOnceFortyFiveRealSecondsAfterItsFirstFrameAndNeverShowsZero) {
    Prepare(2, 1);
    GameScene& s = LoadGame();
    std::vector<std::string> shown;
    Time::timeScale = 0.5f;  // the countdown runs on real time
    int framesToEnd = 0;
    // The limit of 3000 frames lies above the 2251 expected and stops the loop if the game never
    // ends.
    while (!s.controller->gameWinOver && framesToEnd < 3000) {
        Frames(1);
        ++framesToEnd;
        // A text is kept only when it differs from the last one, so the list holds the figures in
        // the order shown: 45 down to 1 makes 45 entries, and a "0" would make a 46th.
        if (shown.empty() || shown.back() != s.controller->timeText->text) shown.push_back(s.controller->timeText->text);
    }
    EXPECT_EQ(framesToEnd, 45 * 50 + 1) << "the first frame starts it; 45 s of 50 frames each follow";
    ASSERT_EQ(shown.size(), 45u);
    EXPECT_EQ(shown.front(), "45");
    EXPECT_EQ(shown.back(), "1");
    EXPECT_EQ(Logged("Milti_Win"), 1);
    // More play after the end must neither log a second win nor move the clock on from "1".
    RunSeconds(3);
    EXPECT_EQ(Logged("Milti_Win"), 1);
    EXPECT_EQ(s.controller->timeText->text, "1");
}

// Running 125 seconds goes past the 120 of the countdown. The display stops at "1" and, unlike in
// the 45-second match, the end of the count does not finish the game.
TEST_F(GameControllerTest, SceneThreeCountsDownOneHundredTwentySecondsWithoutEndingTheGame) {
    Prepare(2, 0);
    GameScene& s = LoadGame(3);
    Frames(1);
    EXPECT_EQ(s.controller->timeText->text, "120");
    RunSeconds(125);
    EXPECT_FALSE(s.controller->gameWinOver);
    EXPECT_EQ(s.controller->timeText->text, "1");
}

// "TIME" is the text the fixture puts there, so finding it after 50 seconds, longer than a
// multiplayer match, shows that no countdown wrote to it.
TEST_F(GameControllerTest, ACareerGameHasNoCountdown) {
    Prepare(2, 0);
    GameScene& s = LoadGame();
    RunSeconds(50);
    EXPECT_EQ(s.controller->timeText->text, "TIME");
    EXPECT_FALSE(s.controller->gameWinOver);
}

// The line stays eight real seconds, and after them until the first kill, which clears the flag.
TEST_F(GameControllerTest, TheTutorialStaysEightRealSecondsAndThenUntilTheFirstKill) {
    struct Case {
        double killAt;   // real seconds after the first frame
        double goneAt;   // when the line is first seen hidden
    } cases[] = {{1, 8}, {20, 20}};
    // A kill at 1 s comes before the eight seconds are up, so the line goes at 8 s. A kill at 20 s
    // comes after them, so the line goes at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAt);
        Engine::Shutdown();
        Prepare(2, 0, false, false, true);
        GameScene& s = LoadGame();
        Time::timeScale = 0;  // real time counts, not game time
        Frames(1);
        EXPECT_TRUE(s.tutorial->activeSelf());
        RunSeconds(c.killAt);
        EXPECT_TRUE(s.tutorial->activeSelf());
        // Reports a kill of kind 0 straight to the career spawner, so no robot has to come into
        // the game, which could not happen with game time stopped.
        s.career->RoboDestroyed(0);
        // Stops 0.1 s short of the expected moment: for the kill at 1 s it runs 8 - 1 - 0.1 = 6.9
        // s, up to 7.9 s. The 0.2 s further down then crosses the moment, to 8.1 s.
        RunSeconds(c.goneAt - c.killAt - 0.1);
        EXPECT_TRUE(s.tutorial->activeSelf());
        EXPECT_TRUE(Progress().showTutorial);
        RunSeconds(0.2);
        EXPECT_FALSE(s.tutorial->activeSelf());
        EXPECT_FALSE(Progress().showTutorial);
        // Load replaces the state in memory with the stored one, so the check that follows sees
        // what was written.
        SaveManager::instance->Load();
        EXPECT_FALSE(Progress().showTutorial) << "stored, not only in memory";
    }
}

// Nine seconds are past the eight, so only the missing kill keeps the line up. Ending the game
// hides it, but the flag must stay set because no kill cleared it.
TEST_F(GameControllerTest, AGameThatEndsBeforeAnyKillHidesTheTutorialButKeepsItDue) {
    Prepare(2, 0, false, false, true);
    GameScene& s = LoadGame();
    Frames(1);
    RunSeconds(9);
    EXPECT_TRUE(s.tutorial->activeSelf()) << "no kill yet";
    s.controller->GameWinOver(false);
    Frames(2);
    EXPECT_FALSE(s.tutorial->activeSelf());
    EXPECT_TRUE(Progress().showTutorial);
}

// Nine seconds are run so that an eight-second timer working unseen behind the hidden line would
// be caught clearing the flag.
TEST_F(GameControllerTest, TheTutorialIsSkippedInTheHeadMountedAndPassthroughViewsButStaysDue) {
    struct Case {
        bool vr, ar;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        Engine::Shutdown();
        Prepare(2, 0, c.vr, c.ar, true);
        GameScene& s = LoadGame();
        Frames(1);
        EXPECT_FALSE(s.tutorial->activeSelf());
        RunSeconds(9);
        EXPECT_TRUE(Progress().showTutorial);
    }
    Engine::Shutdown();
    Prepare(2, 0, false, false, true);
    GameScene& later = LoadGame();
    Frames(1);
    EXPECT_TRUE(later.tutorial->activeSelf()) << "the first later game in the normal view shows it";
}

// After 8.1 s, 36.9 s of the match are left, shown rounded up as "37". The kill is reported early,
// so the tutorial goes as soon as its eight seconds are over, without disturbing the count.
TEST_F(GameControllerTest, TheCountdownAndTheTutorialRunSideBySide) {
    Prepare(2, 1, false, false, true);
    GameScene& s = LoadGame();
    Frames(1);
    EXPECT_TRUE(s.tutorial->activeSelf());
    EXPECT_EQ(s.controller->timeText->text, "45");
    s.career->RoboDestroyed(0);
    RunSeconds(8.1);
    EXPECT_FALSE(s.tutorial->activeSelf());
    EXPECT_EQ(s.controller->timeText->text, "37");
}

// 0 + 2 - 3 gives -1: the score is neither held at zero nor shown differently from its value.
TEST_F(GameControllerTest, AddScoreHasNoBoundEitherWay) {
    Prepare(2, 0);
    GameScene& s = LoadGame();
    Frames(1);
    s.controller->AddScore(2);
    s.controller->AddScore(-3);
    EXPECT_EQ(s.controller->score, -1);
    EXPECT_EQ(s.controller->scoreText->text, "-1");
}

TEST_F(GameControllerTest, TheFirstResultOfAGameStands) {
    Prepare(4, 0);
    GameScene& s = LoadGame();
    Frames(1);
    s.controller->GameWinOver(false);
    // The second call must change nothing: no win is logged, the level stays 4 instead of rising
    // to 5, and the text still tells of the loss.
    s.controller->GameWinOver(true);  // the last robot, shot by a bullet still in flight
    EXPECT_EQ(Logged("Career_Lose"), 1);
    EXPECT_EQ(Logged("Career_Win"), 0);
    EXPECT_EQ(Progress().playerLevel, 4);
    EXPECT_EQ(s.gameOver->statusText->text, "YOU LOSE");
    RunSeconds(11);  // four seconds, the interstitial's five, the fade's one
    EXPECT_EQ(ActiveScene(), 1);
}

// The AR flag makes no difference to the ad; the head-mounted view alone suppresses it, also when
// both are on.
TEST_F(GameControllerTest, TheBackKeyLeavesTheGameWithAnAdOutsideTheHeadMountedView) {
    struct Case {
        bool vr, ar;
        int interstitials;
    } cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vr " << c.vr << " ar " << c.ar);
        Engine::Shutdown();
        events.clear();
        Prepare(2, 0, c.vr, c.ar);
        LoadGame();
        RunSeconds(2);  // the ads have filled
        // The key goes down before the frame and up after it, so exactly one frame sees it
        // pressed.
        InputFeed::PressKey(KeyCode::Escape);
        Frames(1);
        InputFeed::ReleaseKey(KeyCode::Escape);
        EXPECT_EQ(Logged("Interstitial_Ad"), c.interstitials);
        EXPECT_EQ(AdNetwork::showingFullScreen(), c.interstitials == 1);
        if (c.interstitials) {
            // 4.9 s stay within the ad's five seconds and the next 0.2 s pass its end. The last
            // 1.2 s then cover the fade of one second, which is all that a case without an ad has
            // to wait for.
            RunSeconds(4.9);
            EXPECT_EQ(ActiveScene(), 2) << "the fade waits under the ad";
            RunSeconds(0.2);
        }
        RunSeconds(1.2);
        EXPECT_EQ(ActiveScene(), 1);
    }
}

}  // namespace
