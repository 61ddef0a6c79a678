// The portal's sequence and the robot kinds it sends, by level, mode and what is in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gameplay/GameTestFixture.h"
#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

using namespace platform;
using namespace zentara::test;

namespace {

// Each test loads a game through Arena, moves game time forward and then reads what happened from
// the portal itself, from Arrivals() and from the robots still active. Several expectations rest
// on the timing the first test pins down: opening after about 1 s, first robot at about 2 s, gaps
// of 0.3 to 0.5 s.
class SpawnerTest : public GameTest {
protected:
    // The options go into `arena` before LoadGame, because the scene is built from them;
    // robotsPerKind, for example, limits the pool the robots come from.
    GameScene& Arena(int level, int mode, ArenaOptions options = {}, bool ar = false) {
        Prepare(level, mode, false, ar);
        arena = options;
        GameScene& s = LoadGame();
        Frames(2);  // the career spawner starts, then opens its first portal
        return s;
    }
    /// Opens one more portal by hand and runs it to its end; returns the kinds it sent.
    std::vector<int> OneOpening(GameScene& s) {
        // Arrivals() grows through the whole test, so the old size marks where this opening's
        // robots begin.
        const std::size_t before = Arrivals().size();
        s.pool->InstantiatePooledObject("Portal", {0, 50, 150}, Quaternion::identity());
        // Eight seconds outlast the slowest sequence: first robot at 2 s, four gaps and a last one
        // of 0.5 s each, 2 s of lingering and 1 s until the portal is pooled make 7.5 s.
        RunSeconds(8);
        std::vector<int> kinds;
        for (std::size_t i = before; i < Arrivals().size(); ++i) kinds.push_back(Arrivals()[i].kind);
        return kinds;
    }
};

TEST_F(SpawnerTest, APortalWaitsOpensSendsFiveRobotsLingersClosesAndGoesBack) {
    GameScene& s = Arena(2, 0);
    ASSERT_EQ(OpenPortals(s).size(), 1u);
    Spawner& portal = *OpenPortals(s)[0];
    const double openedAt = Time::time;
    RunSeconds(0.9);
    // Silent at 0.9 s and triggered by 1.1 s brackets the opening at about one second.
    EXPECT_TRUE(portal.anim->triggerHistory().empty());
    RunSeconds(0.2);
    EXPECT_EQ(portal.anim->triggerHistory(), std::vector<std::string>{"PortalOpen"});
    EXPECT_TRUE(portal.portalAudio->isPlaying());
    EXPECT_TRUE(portal.transitionAudio->isPlaying());
    // This brings the clock to about 5.6 s, while the last robot is due by 2 + 4 * 0.5 = 4 s at
    // the latest.
    RunSeconds(4.5);
    ASSERT_EQ(Arrivals().size(), 5u);
    EXPECT_NEAR(Arrivals()[0].time - openedAt, 2.0, 0.03);
    for (std::size_t i = 1; i < 5; ++i) {
        const double gap = Arrivals()[i].time - Arrivals()[i - 1].time;
        // Waits end on a frame, so a gap can miss its drawn length slightly; 0.021 s is the
        // allowance at both ends.
        EXPECT_GE(gap, 0.3 - 0.021);
        EXPECT_LE(gap, 0.5 + 0.021);
    }
    RunUntil([&] { return portal.anim->triggerHistory().size() == 2; }, 500);
    const double closedAt = Time::time;
    EXPECT_EQ(portal.anim->triggerHistory().back(), "PortalClose");
    EXPECT_FALSE(portal.portalAudio->isPlaying());
    // The last gap of 0.3 to 0.5 s plus 2 s puts the close 2.3 to 2.5 s after the fifth robot; 2.4
    // is the middle, and 0.13 adds 0.03 s of slack at each end.
    EXPECT_NEAR(closedAt - Arrivals()[4].time, 2.0 + 0.4, 0.13) << "2 s after the last gap of 0.3 to 0.5 s";
    EXPECT_TRUE(portal.gameObject().activeSelf());
    RunSeconds(1.05);
    EXPECT_FALSE(portal.gameObject().activeSelf()) << "back in the pool a second after closing";
}

TEST_F(SpawnerTest, EveryRobotOfAnOpeningStartsFromADifferentPointWithThePortalsRotation) {
    GameScene& s = Arena(2, 0);
    RunSeconds(5);
    ASSERT_EQ(Arrivals().size(), 5u);
    std::set<float> xs;
    const Quaternion portalTurn = OpenPortals(s)[0]->transform().rotation();
    for (const Arrival& a : Arrivals()) {
        // Rounding keeps tiny float differences from passing as separate points, so five entries
        // in the set mean five start points that are really apart.
        xs.insert(std::round(a.position.x));
        EXPECT_NEAR(Quaternion::Angle(a.rotation, portalTurn), 0.0f, 0.01f);
    }
    EXPECT_EQ(xs.size(), 5u);
}

TEST_F(SpawnerTest, BelowTheSecondUnlockLevelOnlyKindZeroComes) {
    GameScene& s = Arena(2, 0);  // kind 1 joins at level 3
    RunSeconds(5);
    ASSERT_EQ(Arrivals().size(), 5u);
    for (const Arrival& a : Arrivals()) EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(s.career->roboInGameCount[0], 5);
}

TEST_F(SpawnerTest, NewKindsJoinAsTheLevelRises) {
    // The highest kind is compared exactly, so a kind that joins too early fails just like one
    // that never comes. Level 40 shows that kind 6 remains the top.
    struct Case {
        int level;
        int highestKind;
    } cases[] = {{4, 1}, {6, 2}, {8, 3}, {12, 5}, {14, 6}, {40, 6}};
    for (const Case& c : cases) {
        // The engine is shut down between cases so that robots, counts and arrivals of one level
        // cannot leak into the next.
        Engine::Shutdown();
        GameScene& s = Arena(c.level, 0);
        std::set<int> seen;
        // Kinds are drawn at random, so one opening of five robots may miss the highest; twelve
        // openings make that very unlikely.
        for (int opening = 0; opening < 12; ++opening) {
            for (int kind : OneOpening(s)) seen.insert(kind);
            // Clearing the arena gives robots back and lets kind 3, which comes only while none is
            // in the game, be drawn again.
            for (GameObject* robot : ActiveRobots(s)) Remove(s, *robot);
        }
        EXPECT_EQ(*seen.rbegin(), c.highestKind) << "level " << c.level;
    }
}

TEST_F(SpawnerTest, InOneOpeningEachKindButZeroComesAtMostOnceAndKindThreeOnlyWhileNoneIsIn) {
    GameScene& s = Arena(20, 0);
    // The career spawner's own portal sends its five robots first; otherwise they would be mixed
    // into the first OneOpening and could double a kind.
    RunSeconds(5);
    for (int opening = 0; opening < 25; ++opening) {
        std::map<int, int> perKind;
        for (int kind : OneOpening(s)) ++perKind[kind];
        for (auto [kind, n] : perKind) {
            if (kind == 0) continue;
            EXPECT_EQ(n, 1) << "kind " << kind;
        }
        EXPECT_LE(ActiveRobots(s, 3).size(), 1u) << "never a second kind-3 robot in the game";
        // The career's counters must agree with the robots really active after both arrivals and
        // removals, since a drift would distort later choices.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(s.career->roboInGameCount[k], static_cast<int>(ActiveRobots(s, k).size())) << "kind " << k;
        // Thin the game out but keep any kind-3 robot, so later openings must not send another.
        for (GameObject* robot : ActiveRobots(s))
            if (robot->GetComponent<ArrivalNote>()->kind != 3) Remove(s, *robot);
    }
    // This counts over the whole test, the career spawner's first portal included, so it also
    // shows that kind 3 did come once.
    const auto threes = std::count_if(Arrivals().begin(), Arrivals().end(), [](const Arrival& a) { return a.kind == 3; });
    EXPECT_EQ(threes, 1) << "the first one stays in the game, so no other comes";
}

TEST_F(SpawnerTest, InMultiplayerOnlyKindsZeroToTwoComeEachOfOneAndTwoOncePerOpening) {
    GameScene& s = Arena(40, 1);
    RunSeconds(5);
    // Four openings of 8 s after the first 5 s end at 37 s, inside the match time.
    for (int opening = 0; opening < 4; ++opening) {  // within the 45 s of the match
        std::map<int, int> perKind;
        for (int kind : OneOpening(s)) ++perKind[kind];
        EXPECT_LE(perKind[1], 1);
        EXPECT_LE(perKind[2], 1);
        // Five robots come per opening, so a sum of five over kinds 0 to 2 leaves no room for
        // another kind.
        EXPECT_EQ(perKind[0] + perKind[1] + perKind[2], 5);
        for (GameObject* robot : ActiveRobots(s)) Remove(s, *robot);
    }
}

TEST_F(SpawnerTest, APortalOpenedAfterTheGameIsOverOpensAndClosesButSendsNoRobot) {
    GameScene& s = Arena(2, 0);
    // The flag is set before the portal has opened, so the whole sequence runs with the game
    // already over.
    s.controller->gameWinOver = true;
    Spawner& portal = *OpenPortals(s)[0];
    // With no robots to wait for, the close falls at about 4 s: the first robot's time of 2 s plus
    // the 2 s of lingering.
    RunSeconds(4.1);
    EXPECT_EQ(portal.anim->triggerHistory(), (std::vector<std::string>{"PortalOpen", "PortalClose"}));
    RunSeconds(1);
    EXPECT_FALSE(portal.gameObject().activeSelf());
    EXPECT_TRUE(Arrivals().empty());
}

TEST_F(SpawnerTest, AWaveThatHasBegunIsSentInFull) {
    GameScene& s = Arena(2, 0);
    // At 2.1 s the first robot is in and the second cannot come before about 2.3 s, so the wave is
    // caught just after it began.
    RunSeconds(2.1);
    EXPECT_EQ(Arrivals().size(), 1u);
    s.controller->gameWinOver = true;
    RunSeconds(3);
    EXPECT_EQ(Arrivals().size(), 5u);
}

TEST_F(SpawnerTest, InThePassthroughViewRobotsAreTwiceTheirSizeAndPortalsTwiceTheirs) {
    for (bool ar : {false, true}) {
        Engine::Shutdown();
        GameScene& s = Arena(2, 0, {}, ar);
        const float portalScale = OpenPortals(s)[0]->transform().localScale().x;
        RunSeconds(5);
        EXPECT_FLOAT_EQ(portalScale, ar ? 4.0f : 2.0f);
        for (GameObject* robot : ActiveRobots(s)) EXPECT_FLOAT_EQ(robot->transform().localScale().y, ar ? 2.0f : 1.0f);
    }
}

TEST_F(SpawnerTest, ARobotThePoolCannotGiveIsSkippedAndNotCounted) {
    ArenaOptions few;
    // At level 2 only kind 0 is sent, so the fourth and fifth requests find a pool of three used
    // up.
    few.robotsPerKind = 3;
    GameScene& s = Arena(2, 0, few);
    std::string err;
    {
        // The capture lives only in this block, so its text is copied to `err` before it ends.
        platform::LogCapture log;
        RunSeconds(5);
        err = log.text();
    }
    EXPECT_EQ(Arrivals().size(), 3u);
    EXPECT_EQ(s.career->roboInGameCount[0], 3);
    EXPECT_NE(err.find("Robo0"), std::string::npos);
    RunSeconds(3);
    EXPECT_TRUE(OpenPortals(s).empty()) << "the portal still ends its sequence";
}

}  // namespace
