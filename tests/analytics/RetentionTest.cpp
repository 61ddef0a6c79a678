/*
 * Checks the two ways the logger measures a player's stay: day marks set at a start from the
 * record's age, and play-time events counted in game time. The first uses a fixed clock and a
 * record stored before the logger is made; the second advances by frames of a fixed length.
 * Sending is switched off, so the results depend on the record and the hook alone.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsTestFixture.h"
#include "persistence/AnalyticsSaveHelper.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace {

using platform::Clock;
using Quorin::Analytics::SaveState;

class RetentionTest : public zentara::testing::AnalyticsTest {
protected:
    RetentionTest() {
        platform::Settings::SetString("server.baseUrl", "");  // only the events matter here
        // With the clock standing still, a record's age is exactly what the case says, even one
        // minute short of a limit.
        Clock::Fix(Clock::FromUnixSeconds(1.8e9), 1.0);
    }
    // Must be called before MakeLogger, since the store reads the entry when it is created.
    void Store(const SaveState& record) {
        platform::PlayerPrefs::SetString(
            "analyticssystem", Quorin::Analytics::SaveHelper::Encrypt(Quorin::Analytics::SaveHelper::Serialize(record)));
    }
};

// Limits count as reached on the exact hour: 24 h sets D1, while one minute less sets nothing. 168
// h is 7 days and 744 h is 31 days. A negative age sets no mark, and marks already set stay set
// even at an age of 2 h.
TEST_F(RetentionTest, MarksAreSetOnceTheirHoursHavePassedAtAStart) {
    constexpr std::int64_t minute = Clock::TicksPerSecond * 60;
    struct Case {
        const char* name;
        std::int64_t sinceCreation;  // ticks; negative when the clock was set back
        bool marksBefore;
        bool d1, d7, d30;
    };
    const Case cases[] = {
        {"23 h 59 min", 23 * Clock::TicksPerHour + 59 * minute, false, false, false, false},
        {"24 h", 24 * Clock::TicksPerHour, false, true, false, false},
        {"167 h 59 min", 168 * Clock::TicksPerHour - minute, false, true, false, false},
        {"168 h", 168 * Clock::TicksPerHour, false, true, true, false},
        {"744 h", 744 * Clock::TicksPerHour, false, true, true, true},
        {"the clock set back", -5 * Clock::TicksPerHour, false, false, false, false},
        {"marks already set", 2 * Clock::TicksPerHour, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveState record{"RETAINED0001", 4, false, c.marksBefore, c.marksBefore, c.marksBefore,
                         Clock::NowTicks() - c.sinceCreation};
        Store(record);
        CustomAnalytics* logger = MakeLogger();
        Frames(1);
        EXPECT_EQ(Record().D1, c.d1);
        EXPECT_EQ(Record().D7, c.d7);
        EXPECT_EQ(Record().D30, c.d30);
        // Four stored opens plus this start.
        EXPECT_EQ(Record().appOpen, 5);
        EXPECT_EQ(Record().startTimeTicks, record.startTimeTicks);
        EXPECT_EQ(events, (std::vector<std::string>{"Android_Old_User"})) << "marks log nothing";
        // Both persistent objects must be gone before the next case, or its new ones would count
        // as copies and remove themselves.
        platform::Destroy(&logger->gameObject());
        platform::Destroy(&Quorin::Analytics::SaveManager::instance->gameObject());
        Frames(1);
        events.clear();
    }
}

TEST_F(RetentionTest, TheFirstRunCountsOneOpenAndSetsNoMark) {
    MakeLogger();
    Frames(1);
    EXPECT_FALSE(Record().newUser);
    EXPECT_EQ(Record().appOpen, 1);
    EXPECT_FALSE(Record().D1 || Record().D7 || Record().D30);
}

TEST_F(RetentionTest, PlayTimeEventsComeAtTwoFiveTenAndThirtyMinutesOfGameTime) {
    app.SetFrameTime(0.25);  // exact in binary, so minutes fall on frame boundaries
    CustomAnalytics* logger = MakeLogger();
    Frames(1);
    events.clear();
    std::vector<std::pair<std::string, double>> seen;  // event, game seconds when logged
    // Replaces the fixture's hook, so events receives nothing from here on.
    CustomAnalytics::eventLogged = [&](const std::string& name) { seen.emplace_back(name, platform::Time::time); };
    const double start = platform::Time::time;
    // Four frames make a second, so this is 7440 frames.
    Frames(4 * 60 * 31);  // 31 minutes
    ASSERT_EQ(seen.size(), 4u);
    const std::pair<const char*, double> expected[] = {{"T2", 120}, {"T5", 300}, {"T10", 600}, {"T30", 1800}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first);
        // An event may come up to one frame off its minute; the tiny extra absorbs rounding.
        EXPECT_NEAR(seen[i].second - start, expected[i].second, 0.25 + 1e-9) << expected[i].first;
    }
    EXPECT_EQ(logger->minutesPlayed(), 31);
}

// 90 s count, the 300 s at time scale 0 do not, and 31 s more make 121 s, just past the two
// minutes for T2. Had the pause counted, T5 would have come as well.
TEST_F(RetentionTest, PausedTimeDoesNotCount) {
    app.SetFrameTime(0.25);
    CustomAnalytics* logger = MakeLogger();
    Frames(1);
    events.clear();
    Frames(4 * 90);  // one and a half minutes
    platform::Time::timeScale = 0;
    Frames(4 * 60 * 5);  // five minutes paused
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(logger->minutesPlayed(), 1);
    platform::Time::timeScale = 1;
    Frames(4 * 31);
    EXPECT_EQ(events, (std::vector<std::string>{"T2"}));
}

}  // namespace
