// The game-over screen: panels, texts and colours of each result, rewards saved at once, the
// made-up opponent score, and the way back to the main menu with or without an interstitial.
#include <gtest/gtest.h>

#include <set>

#include "gameplay/GameTestFixture.h"
#include "gameplay/OpponentScoreBoard.h"
#include "platform/math/Random.h"
#include "platform/services/AdNetwork.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace zentara::test;

namespace {

class GameOverTest : public GameTest {
protected:
    // Returns after one frame, when the Starts have run and play is under way. The reference is to
    // the fixture's one scene member, which a later load fills anew. A test that must save further
    // progress before the scene is built calls Prepare and LoadGame itself.
    GameScene& Play(int level, int mode, bool vr = false) {
        Prepare(level, mode, vr);
        GameScene& s = LoadGame();
        Frames(1);
        return s;
    }
};

// The fixture switches neither object off when it builds the scene, so the hidden background is
// the work of the game code.
TEST_F(GameOverTest, DuringPlayTheResultObjectsAreHiddenAndTheHudShown) {
    GameScene& s = Play(2, 0);
    EXPECT_FALSE(s.resultBg->activeSelf());
    EXPECT_TRUE(s.hud->activeSelf());
}

TEST_F(GameOverTest, WinningCareerLevelSevenShowsItRaisesTheLevelAndPaysAtOnce) {
    GameScene& s = Play(7, 0);
    // Set in memory without a save of its own. The win adds 100 and stores the sum, 140.
    Progress().tokens = 40;
    s.controller->AddScore(37);
    s.controller->GameWinOver(true);
    GameOver& o = *s.gameOver;
    EXPECT_TRUE(s.resultBg->activeSelf());
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_TRUE(o.careerGo->activeSelf());
    EXPECT_FALSE(o.multiGo->activeSelf());
    // The screen names the level just played, 7, although the stored level has already risen to 8.
    EXPECT_EQ(o.levelText->text, "Level 7");
    EXPECT_EQ(o.scoreText->text, "37");
    EXPECT_EQ(o.statusText->text, "YOU WIN");
    EXPECT_EQ(o.statusBg->color, Color::green());
    EXPECT_EQ(o.tokensText->text, "100");
    EXPECT_EQ(Logged("Career_Win"), 1);
    SaveManager::instance->Load();  // what is stored, before any fade
    EXPECT_EQ(Progress().playerLevel, 8);
    EXPECT_EQ(Progress().tokens, 140);
}

// The fixture lists red before green in statusColors, and a loss takes the first. The level stays
// 4 and no tokens are paid, in the stored record too.
TEST_F(GameOverTest, LosingACareerLevelSavesNothing) {
    GameScene& s = Play(4, 0);
    s.controller->GameWinOver(false);
    GameOver& o = *s.gameOver;
    EXPECT_EQ(o.statusText->text, "YOU LOSE");
    EXPECT_EQ(o.statusBg->color, Color::red());
    EXPECT_EQ(o.tokensText->text, "0");
    EXPECT_EQ(o.levelText->text, "Level 4");
    EXPECT_EQ(Logged("Career_Lose"), 1);
    SaveManager::instance->Load();
    EXPECT_EQ(Progress().playerLevel, 4);
    EXPECT_EQ(Progress().tokens, 0);
}

TEST_F(GameOverTest, AMultiplayerMatchShowsBothSidesAndCountsAWin) {
    // Names and flags go into the progress and are saved before the scene loads, so the game finds
    // them however early it reads them.
    Prepare(3, 1);
    Progress().userName = "Asha";
    Progress().flagIndex = 2;
    Progress().oppName = "Bram";
    Progress().oppCountry = 0;
    SaveManager::instance->UpdateState();
    GameScene& s = LoadGame();
    Frames(1);
    s.controller->AddScore(123);
    s.controller->GameWinOver(false);  // a multiplayer result does not look at the flag
    GameOver& o = *s.gameOver;
    EXPECT_TRUE(o.multiGo->activeSelf());
    EXPECT_FALSE(o.careerGo->activeSelf());
    EXPECT_EQ(o.playerName->text, "Asha (YOU)");
    // The fixture's sprites are "de", "fr" and "in", so flagIndex 2 is "in", and oppCountry 0
    // further down is "de".
    EXPECT_EQ(o.playerFlag->sprite->name, "in");
    EXPECT_EQ(o.playerScore->text, "123");
    EXPECT_EQ(o.oppName->text, "Bram");
    EXPECT_EQ(o.oppFlag->sprite->name, "de");
    // 123 rounded down to a multiple of five is 120; less 50 or 45 that makes 70 or 75. The draw
    // is random, so either is accepted.
    EXPECT_TRUE(o.oppScore->text == "70" || o.oppScore->text == "75") << o.oppScore->text;
    EXPECT_EQ(Logged("Milti_Win"), 1);
    SaveManager::instance->Load();
    EXPECT_EQ(Progress().multiWins, 1);
    EXPECT_EQ(Progress().tokens, 100);
    EXPECT_EQ(Progress().playerLevel, 3);
}

// Index -1 lies outside the sprite list. The player's image has to be switched off instead of
// looked up, while the opponent's is still shown. The empty user name leaves just the suffix.
TEST_F(GameOverTest, APlayerWithoutAFlagSeesNoneAndTheResultGoesOn) {
    Prepare(2, 1);  // a new player's flagIndex is -1
    GameScene& s = LoadGame();
    Frames(1);
    s.controller->GameWinOver(true);
    EXPECT_FALSE(s.gameOver->playerFlag->enabled());
    EXPECT_EQ(s.gameOver->playerFlag->sprite, nullptr);
    EXPECT_TRUE(s.gameOver->oppFlag->enabled());
    EXPECT_EQ(s.gameOver->playerName->text, " (YOU)");
}

// The expected sets fit the score rounded down to a multiple of five, less 45 or 50, and never
// below zero: 54 gives 50 and so 5 or 0, while 30 gives 0 either way. The gap reaches 54 when
// rounding takes off four points and the draw is 50.
TEST_F(GameOverTest, TheOpponentEndsFortyFiveToFiftyFourBehindNeverBelowZero) {
    struct Case {
        int score;
        std::set<int> possible;
    } cases[] = {{123, {70, 75}}, {30, {0}}, {0, {0}}, {54, {0, 5}}, {-3, {0}}, {1000, {950, 955}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // The comparison of sets fails on a value that should not occur and also on one that never
        // came up, so it takes enough draws to see both results.
        for (int i = 0; i < 200; ++i) seen.insert(GameOver::OpponentScore(c.score));
        EXPECT_EQ(seen, c.possible) << "score " << c.score;
    }
}

// During a match the HUD shows the opponent trailing the player; the result screen's figure is
// that one or 5 more, so the last look at the HUD never contradicts the result.
TEST_F(GameOverTest, TheOpponentsScoreDuringAMatchLeadsToItsResult) {
    // The board shows the lower of the two possible results: 59 becomes 55, less 50 makes 5.
    const std::pair<int, int> shown[] = {{0, 0}, {30, 0}, {54, 0}, {59, 5}, {123, 70}, {1000, 950}, {-3, 0}};
    for (const auto& [score, board] : shown) EXPECT_EQ(OpponentScoreBoard::ScoreFor(score), board) << score;
    // Steps of 7 pass through all remainders by five (0, 7, 14, 21 and 28 leave 0, 2, 4, 1 and 3),
    // so the rounding is tried in full. Twenty draws a score bring up the random part.
    for (int score = 0; score < 400; score += 7)
        for (int draw = 0; draw < 20; ++draw) {
            const int result = GameOver::OpponentScore(score);
            EXPECT_GE(result, OpponentScoreBoard::ScoreFor(score)) << score;
            EXPECT_LE(result, OpponentScoreBoard::ScoreFor(score) + 5) << score;
        }

    // The fixture has no board, so one is added to the running game. The score is then set
    // directly, and a single frame must be enough for the text to follow.
    GameScene& s = Play(2, 1);
    auto* board = GameObject::Create("Board")->AddComponent<OpponentScoreBoard>();
    board->scoreText = board->gameObject().AddComponent<Text>();
    s.controller->score = 123;
    Frames(1);
    EXPECT_EQ(board->scoreText->text, "70");
    s.controller->score = 200;
    Frames(1);
    EXPECT_EQ(board->scoreText->text, "150");
}

TEST_F(GameOverTest, TheMainMenuComesFourRealSecondsLaterPlusTheFadeWithAnInterstitialOutsideVr) {
    struct Case {
        bool vr;
        int interstitials;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vr ? "vr" : "normal");
        Engine::Shutdown();
        events.clear();
        GameScene& s = Play(2, 0, c.vr);
        Time::timeScale = 0;  // the way home runs on real time
        s.controller->GameWinOver(true);
        // The times add up from the end of the game: 3.9 s is before the way home starts and 4.1 s
        // after it. With an ad, 8.9 s is still under it and 9.1 s is past it. The fade then takes
        // its second, so the menu is there 0.2 s after the last look at scene 2.
        RunSeconds(3.9);
        EXPECT_EQ(Logged("Interstitial_Ad"), 0);
        RunSeconds(0.2);
        EXPECT_EQ(Logged("Interstitial_Ad"), c.interstitials);
        EXPECT_EQ(ActiveScene(), 2);
        if (c.interstitials) {
            // The ad has the screen: the fade waits where it stood until the ad closes itself.
            RunSeconds(4.8);
            EXPECT_TRUE(AdNetwork::showingFullScreen());
            EXPECT_EQ(ActiveScene(), 2);
            RunSeconds(0.2);
            EXPECT_FALSE(AdNetwork::showingFullScreen());
        }
        RunSeconds(0.9);
        EXPECT_EQ(ActiveScene(), 2) << "the fade takes its own second";
        RunSeconds(0.2);
        EXPECT_EQ(ActiveScene(), 1);
        // timeScale is a static value that outlives this game, so it is put back before the next
        // case builds its own.
        Time::timeScale = 1;
    }
}

TEST_F(GameOverTest, UnderTheInterstitialNoNewGameStartsAndNothingHurtsThePlayer) {
    GameScene& s = Play(2, 0, false);
    RunSeconds(2);  // the ads have filled
    s.controller->GameWinOver(false);
    RunSeconds(4.1);
    ASSERT_TRUE(AdNetwork::showingFullScreen());
    // Both readings are taken with the ad already up. They must be unchanged 4.5 s later, at 8.6
    // s, which is still before the ad closes at about 9 s.
    const double gameTime = Time::time;
    const auto frame = Time::frameCount;
    RunSeconds(4.5);
    EXPECT_EQ(ActiveScene(), 2) << "no scene load, no new game beneath the ad";
    EXPECT_DOUBLE_EQ(Time::time, gameTime);
    EXPECT_EQ(Time::frameCount, frame) << "no game frame ran";
    // Brings the total to 10.6 s, past the four seconds, the ad's five and the fade's one.
    RunSeconds(2.0);
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    EXPECT_EQ(ActiveScene(), 1) << "after the ad the way home goes on";
}

TEST_F(GameOverTest, LeavingDuringTheFourSecondsKeepsTheRewards) {
    GameScene& s = Play(5, 0);
    s.controller->GameWinOver(true);
    // Starts the way to scene 1 by hand. It is over after 1.2 s, long before the four-second wait
    // ends, so the level 6 found in the store cannot have been written at the end of that wait.
    s.fader->FadeOut(1);
    RunSeconds(1.2);
    EXPECT_EQ(ActiveScene(), 1);
    SaveManager::instance->Load();
    EXPECT_EQ(Progress().playerLevel, 6);
}

}  // namespace
