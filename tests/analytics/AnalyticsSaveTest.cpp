/*
 * Checks how the analytics record is stored: its exact XML, its creation, its reading back and its
 * replacement when the entry cannot be read. Tests that need an existing entry write it to the
 * preferences first, because the store reads it when it is created. The store is reached through
 * one shared instance, which the tests must reset or respect when they create another.
 */
#include "analytics/AnalyticsSaveManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/AnalyticsTestFixture.h"
#include "persistence/AnalyticsSaveHelper.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace {

using platform::PlayerPrefs;
using Quorin::Analytics::SaveHelper;
using Quorin::Analytics::SaveState;

class AnalyticsSaveTest : public zentara::testing::AnalyticsTest {};

// Compares both directions against the same stored text, so a change that alters writing and
// reading alike still fails.
TEST_F(AnalyticsSaveTest, TheRecordIsWrittenExactlyAsTheVector) {
    SaveState record;
    record.startTimeTicks = 638000000000000000;
    const std::string xml = zentara::testing::Vector("analytics-example.xml");
    EXPECT_EQ(SaveHelper::Serialize(record), xml);
    EXPECT_EQ(SaveHelper::Deserialize<SaveState>(xml), record);
}

TEST_F(AnalyticsSaveTest, ANewRecordIsStoredAtOnceWithTheTimeOfItsCreation) {
    // The clock stands still two hours ahead of UTC, so the equality below holds to the tick and
    // shows that the start time is in local time, not UTC.
    platform::Clock::Fix(platform::Clock::FromUnixSeconds(1.7e9), 2.0);
    Make("AnalyticsStore")->AddComponent<Quorin::Analytics::SaveManager>();
    const SaveState& record = Quorin::Analytics::SaveManager::instance->state;
    EXPECT_EQ(record.playerId, "");
    EXPECT_TRUE(record.newUser);
    EXPECT_EQ(record.startTimeTicks, platform::Clock::NowTicks());
    EXPECT_EQ(platform::Clock::NowTicks() - platform::Clock::UtcNowTicks(), 2 * platform::Clock::TicksPerHour);
    const auto xml = SaveHelper::Decrypt(PlayerPrefs::GetString("analyticssystem"));
    ASSERT_TRUE(xml);
    EXPECT_EQ(SaveHelper::Deserialize<SaveState>(*xml), record);
}

TEST_F(AnalyticsSaveTest, AStoredRecordReadsBackWithEveryField) {
    // The tick count is odd and far above 2^53, so a detour through a double would change it and
    // fail the comparison.
    SaveState stored{"ABCDEFGHIJ12", 41, false, true, true, false, 637000000000000123};
    PlayerPrefs::SetString("analyticssystem", SaveHelper::Encrypt(SaveHelper::Serialize(stored)));
    Make("AnalyticsStore")->AddComponent<Quorin::Analytics::SaveManager>();
    EXPECT_EQ(Record(), stored);
}

TEST_F(AnalyticsSaveTest, AnUndecodableEntryIsKeptAndReplacedByANewRecord) {
    // Each entry breaks at a different depth: text that is not base64, an envelope from the
    // progress vectors, XML with another root element, and a D1 that is not a boolean.
    const std::string cases[] = {"%%% not base64", zentara::testing::Vector("progress-default.envelope"),
                                 SaveHelper::Encrypt("<Other />"), SaveHelper::Encrypt("<SaveState><D1>maybe</D1></SaveState>")};
    for (const std::string& broken : cases) {
        SCOPED_TRACE(broken);
        // Without this, the store made in this round could be taken for a second copy.
        Quorin::Analytics::SaveManager::instance.reset();
        PlayerPrefs::SetString("analyticssystem", broken);
        platform::LogCapture log;
        auto* store = Make("AnalyticsStore")->AddComponent<Quorin::Analytics::SaveManager>();
        EXPECT_THAT(log.text(), ::testing::HasSubstr("\"analyticssystem\""));
        EXPECT_EQ(PlayerPrefs::GetString("analyticssystem.corrupt"), broken);
        EXPECT_TRUE(store->state.newUser);
        EXPECT_EQ(store->state.playerId, "");
        EXPECT_TRUE(SaveHelper::Decrypt(PlayerPrefs::GetString("analyticssystem")).has_value());
        platform::Destroy(&store->gameObject());
        Frames(1);
    }
}

TEST_F(AnalyticsSaveTest, ASecondStoreDestroysItself) {
    auto* first = Make("A")->AddComponent<Quorin::Analytics::SaveManager>();
    first->state.appOpen = 5;
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    platform::Ref<platform::GameObject> second = Make("B");
    second->AddComponent<Quorin::Analytics::SaveManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Quorin::Analytics::SaveManager::instance, first);
}

}  // namespace
