// Records that the reader accepts but no game would write (by zentara-save, an older build or a
// damaged disk) still give games that run and end: counters at the top of their range stay
// there, impossible start times count as no time passed, and an unknown play mode is career.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/ZentaraProcess.h"
#include "support/TempDir.h"

namespace zentara::test {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kTicksMin = std::numeric_limits<std::int64_t>::min();
// The two extremes strain the elapsed time differently: a positive present time minus the lowest
// value overflows 64 bits, while the highest value lies far in the future and gives a negative
// span.
constexpr std::int64_t kTicksMax = std::numeric_limits<std::int64_t>::max();

Quorin::XR::SaveState ArView() {
    Quorin::XR::SaveState view;
    view.arModeOn = true;  // every career level is an arena level here
    return view;
}

// A win normally adds a level and tokens, and one more on either counter would overflow a signed
// int into a negative number. Both must stay where they are, and the run must still count as a
// win.
TEST(StoredValues, ACareerWinAtTheTopLevelWithFullTokensKeepsBothAtTheTop) {
    zentara::testing::TempDir dir;
    SaveState progress;
    progress.playerLevel = kIntMax;
    progress.tokens = kIntMax;
    progress.health = 1e6f;  // twenty robots: an armour that lasts until the autoplay has hit them all
    const Quorin::XR::SaveState view = ArView();
    // The game runs as a separate process, so the records have to be on disk first; StoreRecords
    // closes the store before it returns. The null pointer leaves the analytics record unwritten.
    StoreRecords(dir.path(), &progress, &view, nullptr);
    const ProcessRun run = RunZentara("--headless --scene 2 --autoplay --seed 3 --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("result: win level=2147483647 "), std::string::npos) << run.out;
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.playerLevel, kIntMax);
    EXPECT_EQ(saved.tokens, kIntMax);
}

TEST(StoredValues, AMultiplayerWinWithCountersAtTheTopKeepsThemThere) {
    zentara::testing::TempDir dir;
    SaveState progress;
    progress.gameModeSelected = 1;
    progress.multiWins = kIntMax;
    // A win pays 100 tokens, so starting 50 below the top overshoots by 50. This shows that the
    // sum is held at the limit, not merely that a full counter is left alone.
    progress.tokens = kIntMax - 50;
    StoreRecords(dir.path(), &progress, nullptr, nullptr);
    const ProcessRun run = RunZentara("--headless --scene 2 --autoplay --seed 3 --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("result: win multiplayer"), std::string::npos) << run.out;
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.multiWins, kIntMax);
    EXPECT_EQ(saved.tokens, kIntMax);
}

// Career is 0 and multiplayer is 1, so these values lie on both sides of the known pair. The frame
// limit bounds a game that would not finish, and the result line then tells a real win from a run
// that merely stopped.
TEST(StoredValues, AnUnknownPlayModeIsACareerGameThatEnds) {
    for (int mode : {7, -1, 2, 3}) {
        SCOPED_TRACE(mode);
        zentara::testing::TempDir dir;
        SaveState progress;
        progress.gameModeSelected = mode;
        progress.playerLevel = 2;
        StoreRecords(dir.path(), &progress, nullptr, nullptr);
        const ProcessRun run = RunZentara("--headless --scene 2 --autoplay --seed 3 --frames 30000 --data-dir " + dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("event: Career Play\n"), std::string::npos) << run.out;
        // The space after the number matters: without it, "level=2" would also match a level such
        // as 20.
        EXPECT_NE(run.out.find("result: win level=2 "), std::string::npos) << run.out;
        EXPECT_EQ(StoredProgress(dir.path()).playerLevel, 3);
    }
}

// Zero, negative or NaN damage could never wear a robot down, and NaN or infinite health could
// never be brought to zero by hits. NaN also makes ordered comparisons false, so a plain "not
// above zero" test would let it through. Each case gets its own directory, so no repaired record
// reaches the next one.
TEST(StoredValues, ArmourStatsThatCouldNeverEndAGameAreTakenAsANewRecordsAndTheGameIsWon) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float health, damage;
    } cases[] = {{"no damage", 1000, 0}, {"damage NaN", 1000, nan}, {"negative damage", 1000, -5},
                 {"health NaN", nan, 10}, {"health infinite", inf, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zentara::testing::TempDir dir;
        SaveState progress;
        progress.playerLevel = 2;
        progress.health = c.health;
        progress.damage = c.damage;
        StoreRecords(dir.path(), &progress, nullptr, nullptr);
        const ProcessRun run = RunZentara("--headless --scene 2 --autoplay --seed 3 --frames 30000 --data-dir " + dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("result: win level=2 "), std::string::npos) << run.out;
    }
}

// Three frames are enough, since these marks concern the start of the program and not play. The
// start time must come back unchanged as well: an impossible value counts as no time passed but is
// not replaced by a new one.
TEST(StoredValues, AnalyticsCountersAtTheTopAndImpossibleStartTimesSetNoMark) {
    for (std::int64_t start : {kTicksMin, kTicksMax}) {
        SCOPED_TRACE(start);
        zentara::testing::TempDir dir;
        // The record is filled by position, so adding or moving a field in it shifts the meaning
        // of these values.
        Quorin::Analytics::SaveState analytics{"STOREDVALUE1", kIntMax, false, false, false, false, start};
        StoreRecords(dir.path(), nullptr, nullptr, &analytics);
        const ProcessRun run = RunZentara("--headless --level 2 --frames 3 --data-dir " + dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("event: Android Old User\n"), std::string::npos) << run.out;
        const Quorin::Analytics::SaveState saved = StoredAnalytics(dir.path());
        EXPECT_EQ(saved.appOpen, kIntMax);
        EXPECT_FALSE(saved.D1 || saved.D7 || saved.D30);
        EXPECT_EQ(saved.startTimeTicks, start);
        EXPECT_EQ(saved.playerId, "STOREDVALUE1");
    }
}

}  // namespace
}  // namespace zentara::test
