// The terrace spawner: the level table by career level (and random counts beyond it), the tally
// and the win, the four ground kinds sent side by side with their spacing and spots, the far
// portal's opening, its sounds and the drones and snakes it lets through, and what happens when
// a level brings more mech bots than there are spots. Kills are what the enemies' health reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gameplay/GameTestFixture.h"
#include "platform/log/Log.h"

using namespace platform;
using namespace zentara::test;

namespace {

// Each test loads a scene with its own level table, runs frames until the spawner has sent what
// the table asks for, then compares three sources: the spawner's counters, the arrival records and
// the note on each bot. The tally and the win are driven by killing those bots. Pool size and spot
// count go into terraceOptions before Terrace() loads the scene, while spacing is set on the live
// spawner afterwards and so misses the first waits.
class TerraceSpawnerTest : public GameTest {
protected:
    // The table is stored before LoadGame, since the counts are fixed within the two frames that
    // follow. Scene 2 picks its row by career level.
    GameScene& Terrace(int level, std::vector<RoboCounts> table, int scene = 2) {
        Prepare(level, 0);
        terraceOptions.table = std::move(table);
        GameScene& s = LoadGame(scene);
        Frames(2);  // the controller switches the spawner on; one frame later it fixes the counts
        return s;
    }
    // Only the first count differs between rows, so it identifies the row: index 0 starts with 1,
    // index 9 with 10. The last row adds up to 10 + 1 + 1 + 1 = 13.
    static std::vector<RoboCounts> TenRows() {
        std::vector<RoboCounts> rows;
        for (int r = 0; r < 10; ++r) rows.push_back({{r + 1, 1, 1, 1, 0, 0}});
        return rows;
    }
    static const std::string& Tally(const GameScene& s) { return s.terrace->objectivesTexts->text; }
    // The huge hit goes through the health component, so the death is counted the way a kill in
    // play would be.
    static void Kill(GameObject& bot) { bot.GetComponent<TerraceRoboHealth>()->OnHit(1e6f); }
    /// Runs until every enemy of the level has been sent.
    bool UntilAllSent(const GameScene& s) {
        // Compares the counts kind by kind, so a surplus of one cannot hide a shortage of another.
        // The limit turns a spawner that stalls into a failed assertion instead of an endless run.
        return RunUntil([&] { return s.terrace->spawnedRoboCount == s.terrace->maxSpawnRobos; }, 200 * 50);
    }
    static std::vector<double> ArrivalTimes(int kind) {
        std::vector<double> times;
        for (const Arrival& a : TerraceArrivals())
            if (a.kind == kind) times.push_back(a.time);
        return times;
    }
};

TEST_F(TerraceSpawnerTest, TerraceLevelsUseRowLevelOverTwoAndBeyondTheTableDrawRandomCounts) {
    // Integer division picks the row: 1 / 2 = 0, 3 / 2 = 1, 19 / 2 = 9. Level 21 gives 10, the
    // first index past ten rows.
    struct Case {
        int level;
        int row;  // -1: beyond the table
    } cases[] = {{1, 0}, {3, 1}, {19, 9}, {21, -1}, {35, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Every case needs a newly loaded scene, because the counts are fixed once at the start of
        // a level.
        Engine::Shutdown();
        GameScene& s = Terrace(c.level, TenRows());
        if (c.row >= 0) {
            EXPECT_EQ(s.terrace->maxSpawnRobos, TenRows()[static_cast<std::size_t>(c.row)].roboCounts);
            continue;
        }
        // Inclusive bounds in table order: mine bots, mech bots, turrets, saucers, drones, snakes.
        const int least[] = {5, 1, 1, 3, 20, 1}, most[] = {9, 5, 5, 9, 49, 2};
        for (int k = 0; k < kTerraceKinds; ++k) {
            EXPECT_GE(s.terrace->maxSpawnRobos[static_cast<std::size_t>(k)], least[k]) << k;
            EXPECT_LE(s.terrace->maxSpawnRobos[static_cast<std::size_t>(k)], most[k]) << k;
        }
    }
}

TEST_F(TerraceSpawnerTest, RandomCountsReachBothEndsOfTheirRanges) {
    std::vector<std::set<int>> seen(kTerraceKinds);
    // The widest range, 20 to 49, has 30 values. With even draws, 400 tries miss one given end
    // with a chance of (29/30)^400, about one in a million.
    for (int i = 0; i < 400; ++i) {
        const std::vector<int> counts = TerraceSpawner::RandomCounts();
        for (int k = 0; k < kTerraceKinds; ++k) seen[static_cast<std::size_t>(k)].insert(counts[static_cast<std::size_t>(k)]);
    }
    const int least[] = {5, 1, 1, 3, 20, 1}, most[] = {9, 5, 5, 9, 49, 2};
    for (int k = 0; k < kTerraceKinds; ++k) {
        // A set is sorted, so its first and last elements are the extremes drawn. Equality catches
        // both a value outside the range and an end that is never reached.
        EXPECT_EQ(*seen[static_cast<std::size_t>(k)].begin(), least[k]) << k;
        EXPECT_EQ(*seen[static_cast<std::size_t>(k)].rbegin(), most[k]) << k;
    }
}

// Career level 1 would pick row 0 in scene 2, with a total of 4. The tally of 13 can only come
// from the last row.
TEST_F(TerraceSpawnerTest, SceneThreeUsesTheLastRowWhateverTheCareerLevel) {
    GameScene& s = Terrace(1, TenRows(), 3);
    EXPECT_TRUE(s.terrace->enabled());
    EXPECT_EQ(s.terrace->maxSpawnRobos, TenRows().back().roboCounts);
    EXPECT_EQ(Tally(s), "ROBOS 0/13");
}

TEST_F(TerraceSpawnerTest, TheThirtyFirstKillOfTheFiveOneOneThreeTwentyOneRowWins) {
    GameScene& s = Terrace(1, {{{5, 1, 1, 3, 20, 1}}});
    EXPECT_EQ(Tally(s), "ROBOS 0/31");
    EXPECT_EQ(s.terrace->totalRobosSpawned, 31);
    // Nothing is killed until all have arrived, so the list holds the whole level at once and its
    // indexes stay valid for the kills below.
    ASSERT_TRUE(UntilAllSent(s));
    std::vector<GameObject*> bots = ActiveTerraceBots(s);
    ASSERT_EQ(bots.size(), 31u);
    for (int i = 0; i < 30; ++i) Kill(*bots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Tally(s), "ROBOS 30/31");
    // One kill short of the total must not win, even though no enemy is left to send.
    EXPECT_FALSE(s.controller->gameWinOver);
    Kill(*bots[30]);
    EXPECT_TRUE(s.controller->gameWinOver);
    EXPECT_EQ(Tally(s), "ROBOS 31/31");
    EXPECT_EQ(s.gameOver->statusText->text, "YOU WIN");
    // The win is reported once, not again for later frames or kills.
    EXPECT_EQ(Logged("Career_Win"), 1);
}

TEST_F(TerraceSpawnerTest, AKindWithNoCountSendsNoneAndARowWithoutDronesOrSnakesNeverOpensThePortal) {
    GameScene& s = Terrace(1, {{{2, 0, 1, 0, 0, 0}}});
    // An absence has no event to wait for, so the run is simply long: the portal opens after about
    // 3 seconds when it has something to send.
    RunSeconds(30);
    EXPECT_EQ(ActiveTerraceBots(s, kMineBot).size(), 2u);
    EXPECT_EQ(ActiveTerraceBots(s, kTurret).size(), 1u);
    EXPECT_EQ(ActiveTerraceBots(s).size(), 3u);
    EXPECT_TRUE(s.terrace->portalAnim->triggerHistory().empty());
    EXPECT_FALSE(s.terrace->portalAudio->isPlaying());
}

TEST_F(TerraceSpawnerTest, TheGroundKindsArriveSideBySideEachWithItsOwnSpacing) {
    GameScene& s = Terrace(1, {{{4, 3, 3, 3, 0, 0}}});
    const double start = Time::time;  // the counts were fixed and the first waits began this frame
    // With equal least and greatest times the wait is no longer random, so three of the kinds can
    // be checked against one exact spacing.
    s.terrace->minSpawnTime = 1, s.terrace->maxSpawnTime = 1.5f;
    s.terrace->mechMinSpawnTime = s.terrace->mechMaxSpawnTime = 2;
    s.terrace->turretMinSpawnTime = s.terrace->turretMaxSpawnTime = 3;
    s.terrace->ufoMinSpawnTime = s.terrace->ufoMaxSpawnTime = 4;
    // The first waits were drawn with the defaults (1 to 2 s) when the routines started.
    ASSERT_TRUE(UntilAllSent(s));
    struct Want {
        int kind;
        double least, most;  // seconds between two arrivals
    } wants[] = {{kMineBot, 1, 1.5}, {kMechBot, 2, 2}, {kTurret, 3, 3}, {kSaucer, 4, 4}};
    for (const Want& w : wants) {
        const std::vector<double> times = ArrivalTimes(w.kind);
        // Three arrivals give at least two gaps to measure.
        ASSERT_GE(times.size(), 3u) << w.kind;
        EXPECT_GE(times[0] - start, 1.0 - 1e-6) << w.kind;
        // All four kinds must make their first arrival within the same 2 seconds. If one kind
        // waited for another to finish, its first arrival would come too late. The extra 0.03
        // allows for waits that end on a frame boundary.
        EXPECT_LE(times[0] - start, 2.0 + 0.03) << w.kind;
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], w.least - 0.03) << w.kind << " " << i;
            EXPECT_LE(times[i] - times[i - 1], w.most + 0.03) << w.kind << " " << i;
        }
    }
}

TEST_F(TerraceSpawnerTest, EachEnemyStartsWhereItsKindStartsAndIsToldItsSpotOrItsRoute) {
    // Five mech bots and five turrets match the five spots of each kind, so every spot has to be
    // used exactly once.
    GameScene& s = Terrace(1, {{{3, 5, 5, 2, 6, 2}}});
    ASSERT_TRUE(UntilAllSent(s));
    std::set<float> mechColumns, turretColumns;
    for (GameObject* bot : ActiveTerraceBots(s)) {
        auto* note = bot->GetComponent<TerraceNote>();
        switch (note->kind) {
            case kMineBot:
                EXPECT_GE(note->x, -80);
                EXPECT_LE(note->x, 80);
                EXPECT_GE(note->z, -90);
                EXPECT_LE(note->z, -70);
                break;
            case kMechBot: mechColumns.insert(note->x); break;
            case kTurret: turretColumns.insert(note->x); break;
            default: break;
        }
        // Relies on the numbering of the kinds: mine bot, mech bot and turret come before the
        // others.
        if (note->kind <= kTurret) {
            EXPECT_EQ(note->yStart, 50);
            EXPECT_EQ(note->player.get(), s.player);
            EXPECT_EQ(bot->transform().rotation(), Quaternion::identity());
        } else {
            EXPECT_EQ(note->yStart, 0);  // saucers, drones and snakes are told no spot
        }
        if (note->kind == kDrone || note->kind == kSnake) {
            const auto& routes = s.terrace->waypointsStruct;
            // Routes 0 and 1 belong to the drones, 2 and 3 to the snakes. Either of the pair is
            // accepted, as the choice between them is not fixed.
            const std::size_t first = note->kind == kDrone ? 0 : 2;
            EXPECT_TRUE(note->wayPoints == routes[first].wayPoints || note->wayPoints == routes[first + 1].wayPoints);
        } else {
            EXPECT_TRUE(note->wayPoints.empty());
        }
    }
    // Every mech bot and turret on a spot of its own.
    EXPECT_EQ(mechColumns, (std::set<float>{0, 10, 20, 30, 40}));
    // A shared spot would leave fewer than five values in the set.
    EXPECT_EQ(turretColumns, (std::set<float>{0, 10, 20, 30, 40}));
    // Start positions come from the arrival records; the notes checked above hold only what each
    // enemy was told.
    for (const Arrival& a : TerraceArrivals()) {
        if (a.kind == kSaucer) {
            EXPECT_EQ(a.position, (Vector3{0, 25, -100}));
        } else if (a.kind == kMechBot) {
            EXPECT_EQ(a.position.z, -100);
        } else if (a.kind == kDrone || a.kind == kSnake) {
            EXPECT_GE(a.position.x, 350);
            EXPECT_LE(a.position.x, 850);
            EXPECT_GE(a.position.y, 350);
            EXPECT_LE(a.position.y, 900);
            EXPECT_GE(a.position.z, -1820);
            EXPECT_LE(a.position.z, -1800);
        }
    }
}

TEST_F(TerraceSpawnerTest, ThePortalOpensAfterItsTimeThenDronesComeATenthApartAndSnakesFiveSecondsApart) {
    GameScene& s = Terrace(1, {{{0, 0, 0, 0, 4, 2}}});
    Animator& portal = *s.terrace->portalAnim;
    AudioSource& sound = *s.terrace->portalAudio;
    // The portal's wait is measured from here, and the trigger is expected 3 seconds later.
    const double opened = Time::time;
    ASSERT_TRUE(RunUntil([&] { return !portal.triggerHistory().empty(); }, 500));
    EXPECT_NEAR(Time::time - opened, 3, 0.03);
    EXPECT_EQ(portal.triggerHistory(), (std::vector<std::string>{"PortalOpen"}));
    EXPECT_EQ(sound.clip, s.terrace->portalClips[0]);
    EXPECT_FALSE(sound.loop);
    EXPECT_TRUE(sound.isPlaying());
    // By now the opening sound, played once, must have given way to the second clip, which loops.
    RunSeconds(1.5);
    EXPECT_EQ(sound.clip, s.terrace->portalClips[1]);
    EXPECT_TRUE(sound.loop);
    ASSERT_TRUE(UntilAllSent(s));
    const std::vector<double> drones = ArrivalTimes(kDrone), snakes = ArrivalTimes(kSnake);
    ASSERT_EQ(drones.size(), 4u);
    ASSERT_EQ(snakes.size(), 2u);
    // The tolerance is just over 0.02 because an arrival can only fall on a frame.
    for (std::size_t i = 1; i < drones.size(); ++i) EXPECT_NEAR(drones[i] - drones[i - 1], 0.1, 0.021);
    EXPECT_NEAR(snakes[1] - snakes[0], 5, 0.021);
    // Both kinds wait from the same moment: the first drone comes after 0.1 seconds and the first
    // snake after 5, which leaves 4.9 between them. Had the snakes waited for all four drones, the
    // gap would be 5.3.
    EXPECT_NEAR(snakes[0] - drones[0], 5 - 0.1, 0.021);
}

TEST_F(TerraceSpawnerTest, MoreMechBotsThanSpotsShareSpotsWithOneWarningInsteadOfDrawingForEver) {
    // Capturing starts before the scene loads, so a warning given during loading would be counted
    // too.
    LogCapture log;
    terraceOptions.mechSpots = 2;
    GameScene& s = Terrace(1, {{{0, 4, 0, 0, 0, 0}}});
    ASSERT_TRUE(UntilAllSent(s));
    std::set<float> columns;
    for (GameObject* bot : ActiveTerraceBots(s, kMechBot)) columns.insert(bot->GetComponent<TerraceNote>()->x);
    // Four bots on two spots: both spots are used before any is shared.
    EXPECT_EQ(columns, (std::set<float>{0, 10}));
    const auto warnings = log.LinesAt(Log::Level::warning);
    // Two bots have to share, yet only one warning is expected.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("mech bot spots"), std::string::npos);
}

TEST_F(TerraceSpawnerTest, AnEnemyThePoolCannotSupplyIsSentOnceACopyIsFreeSoTheLevelCanStillBeWon) {
    LogCapture log;
    terraceOptions.perKind = 2;  // and the pool does not grow
    GameScene& s = Terrace(1, {{{4, 0, 0, 0, 0, 0}}});
    // Four waits of at most 2 seconds would be over after 8, so by 20 the spawner has run into the
    // empty pool.
    RunSeconds(20);
    ASSERT_EQ(ActiveTerraceBots(s).size(), 2u);
    EXPECT_EQ(s.terrace->spawnedRoboCount[kMineBot], 2) << "only what the pool gave counts as sent";
    EXPECT_FALSE(log.LinesAt(Log::Level::warning).empty()) << "the pool said it had none";
    // Killed bots stop being active and free their copies, which the two enemies still owed can
    // then use.
    for (GameObject* bot : ActiveTerraceBots(s)) Kill(*bot);
    EXPECT_EQ(Tally(s), "ROBOS 2/4");
    // Succeeds only if the spawner kept trying after the pool refused it.
    ASSERT_TRUE(UntilAllSent(s));
    const std::vector<GameObject*> late = ActiveTerraceBots(s);
    ASSERT_EQ(late.size(), 2u);
    for (GameObject* bot : late) Kill(*bot);
    EXPECT_EQ(Tally(s), "ROBOS 4/4");
    EXPECT_TRUE(s.controller->gameWinOver);
}

TEST_F(TerraceSpawnerTest, TheSpawnerGoesOnSendingAfterALossUntilTheSceneChanges) {
    GameScene& s = Terrace(1, {{{3, 0, 0, 0, 0, 0}}});
    s.controller->GameWinOver(false);
    // The first wait lasts at most 2 seconds, so at least one mine bot must have come if the loss
    // did not stop the spawner.
    RunSeconds(3);
    EXPECT_GE(ActiveTerraceBots(s, kMineBot).size(), 1u);
}

}  // namespace
