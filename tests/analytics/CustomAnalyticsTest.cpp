/*
 * Runs the logger against a local HTTP server and checks what it notes, what it sends and what it
 * leaves in the stored record. An event passes the eventLogged hook and is sent by a routine, so a
 * test must run frames before the server can see it. MakeLogger comes first in nearly every test,
 * and the logger's first frame adds an event of its own, Android_New_User or Android_Old_User,
 * which the expected counts include.
 */
#include "analytics/CustomAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "analytics/AnalyticsTestFixture.h"
#include "persistence/AnalyticsSaveHelper.h"
#include "platform/routine/Scheduler.h"
#include "platform/time/Clock.h"
#include "support/TestHttpServer.h"

namespace {

using platform::PlayerPrefs;
using zentara::testing::ReceivedRequest;
using zentara::testing::TestHttpServer;

class CustomAnalyticsTest : public zentara::testing::AnalyticsTest {
protected:
    // The server is a member, so it is already constructed when this body asks for its address.
    CustomAnalyticsTest() { platform::Settings::SetString("server.baseUrl", server.url() + "/"); }

    // Frames with a little real time between them, until the server has seen `count` requests
    // (the minute only guards against a hang).
    bool RunUntilReceived(std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            // Both sides must be finished: the server has seen the requests and the client has
            // none left in flight.
            if (server.requestCount() >= count && platform::Http::InFlight() == 0) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    // Finds a request by its last form field, which carries the event name as sent, so callers
    // pass "Promo_Solvane" and not "Promo Solvane". When nothing matches, the test is marked as
    // failed and an empty request is returned.
    ReceivedRequest EventNamed(const std::string& event) {
        for (const auto& r : server.requests())
            if (!r.form.empty() && r.form.back().second == event) return r;
        ADD_FAILURE() << "no request for " << event;
        return {};
    }

    // Each request is answered with status 500, so the tests also show that the logger works on
    // without a good answer.
    TestHttpServer server{[](const auto&) { return zentara::testing::Reply{500, "ignored"}; }};
};

TEST_F(CustomAnalyticsTest, TheFirstRunCreatesATwelveCharacterIdAndReportsANewUser) {
    // A fixed clock makes the start time comparable to the tick.
    platform::Clock::Fix(platform::Clock::FromUnixSeconds(1.75e9), -5.0);
    MakeLogger();
    Frames(1);
    const std::string id = Record().playerId;
    EXPECT_TRUE(std::regex_match(id, std::regex("[A-Z0-9]{12}"))) << id;
    EXPECT_EQ(Record().startTimeTicks, platform::Clock::NowTicks());
    // Decodes the stored entry instead of trusting the state in memory, to prove that the id, the
    // cleared newUser flag and the first open were saved.
    const auto stored = Quorin::Analytics::SaveHelper::Deserialize<Quorin::Analytics::SaveState>(
        *Quorin::Analytics::SaveHelper::Decrypt(PlayerPrefs::GetString("analyticssystem")));
    EXPECT_EQ(stored->playerId, id);
    EXPECT_FALSE(stored->newUser);
    EXPECT_EQ(stored->appOpen, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Android_New_User"}));
    ASSERT_TRUE(RunUntilReceived(1));
    // Index 2 is the _playerid field.
    EXPECT_EQ(EventNamed("Android_New_User").form.at(2).second, id);
}

TEST_F(CustomAnalyticsTest, ALaterRunKeepsTheIdAndItsTime) {
    // The third value is newUser; being false, it makes the start report Android_Old_User and
    // leaves the id alone.
    Quorin::Analytics::SaveState old{"KEEPTHIS1234", 3, false, false, false, false, 637500000000000000};
    PlayerPrefs::SetString("analyticssystem",
                           Quorin::Analytics::SaveHelper::Encrypt(Quorin::Analytics::SaveHelper::Serialize(old)));
    MakeLogger();
    Frames(1);
    EXPECT_EQ(Record().playerId, "KEEPTHIS1234");
    EXPECT_EQ(Record().startTimeTicks, 637500000000000000);
    EXPECT_EQ(events, (std::vector<std::string>{"Android_Old_User"}));
}

TEST_F(CustomAnalyticsTest, EachEventIsOneFormOfFiveFieldsInOrder) {
    MakeLogger();
    Frames(1);
    const std::string id = Record().playerId;
    // Each space becomes one underscore, with no trimming or merging: the two spaces in "Rate  Us"
    // give "Rate__Us", and " Share " gives "_Share_".
    for (const char* name : {"Promo Solvane", "T10", "Rate  Us", " Share "}) CustomAnalytics::LogEvent(name);
    // Four events from the loop and one from the start.
    ASSERT_TRUE(RunUntilReceived(5));
    for (const char* event : {"Android_New_User", "Promo_Solvane", "T10", "Rate__Us", "_Share_"}) {
        SCOPED_TRACE(event);
        const ReceivedRequest r = EventNamed(event);
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/databasemanager/analytics/analytics.php");
        EXPECT_EQ(r.form, (std::vector<std::pair<std::string, std::string>>{
                              {"_tablename", "Zentara"},
                              {"_tablename2", "ZentaraPlayers"},
                              {"_playerid", id},
                              {"_username", id},
                              {"_event", event}}));
    }
    EXPECT_EQ(server.requestCount(), 5u);
}

TEST_F(CustomAnalyticsTest, AnEventLoggedBeforeTheIdExistsCarriesTheNewId) {
    MakeLogger();
    CustomAnalytics::LogEvent("Early");  // the logger's first frame has not come yet
    // The early event and the start-up event; both requests are needed before the id can be
    // compared.
    ASSERT_TRUE(RunUntilReceived(2));
    EXPECT_EQ(EventNamed("Early").form.at(2).second, Record().playerId);
    EXPECT_EQ(Record().playerId.size(), 12u);
}

TEST_F(CustomAnalyticsTest, WithNoServerListeningEventsAreDroppedAndFramesGoOn) {
    const zentara::testing::ClosedPort closed;
    platform::Settings::SetString("server.baseUrl", "http://127.0.0.1:" + std::to_string(closed.port()));
    CustomAnalytics* logger = MakeLogger();
    Frames(1);
    for (int i = 0; i < 10; ++i) CustomAnalytics::LogEvent("Career Play");
    EXPECT_EQ(platform::Http::InFlight(), 0u) << "LogEvent only starts a routine";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // a guard, not a pace
    long frames = 0;
    // The play-time routine never ends here, so the loop waits for the count to fall to one, not
    // to zero.
    do {
        Frames(1);
        ++frames;
    } while (platform::Scheduler::RunningCount(logger) > 1 && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(platform::Scheduler::RunningCount(logger), 1u) << "only the play-time routine is left";
    EXPECT_EQ(platform::Http::InFlight(), 0u);
    // The sends took more than one frame, so they did not hold up a single frame until they had
    // failed.
    EXPECT_GE(frames, 2);
}

// The hook stays silent too: without a logger the event is dropped before it is noted.
TEST_F(CustomAnalyticsTest, WithoutALoggerLogEventDoesNothing) {
    CustomAnalytics::LogEvent("Career Win");
    Frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(platform::Http::InFlight(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CustomAnalyticsTest, ASecondLoggerDestroysItselfAndEventsFlowThroughTheFirst) {
    CustomAnalytics* first = MakeLogger();
    Frames(1);
    platform::Ref<platform::GameObject> second = Make("Analytics (2)");
    second->AddComponent<CustomAnalytics>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(CustomAnalytics::instance, first);
    CustomAnalytics::LogEvent("Follow");
    // The first logger's start event and "Follow"; the second logger adds no start event of its
    // own.
    ASSERT_TRUE(RunUntilReceived(2));
    EXPECT_EQ(events, (std::vector<std::string>{"Android_New_User", "Follow"}));
}

TEST_F(CustomAnalyticsTest, DeactivatingTheLoggerStopsItsRoutines) {
    CustomAnalytics* logger = MakeLogger();
    Frames(1);
    CustomAnalytics::LogEvent("Share");
    // The sends are those of Android_New_User, begun in the first frame, and of Share.
    EXPECT_EQ(platform::Scheduler::RunningCount(logger), 3u);  // play time, two sends
    logger->gameObject().SetActive(false);
    EXPECT_EQ(platform::Scheduler::RunningCount(logger), 0u);
}

TEST_F(CustomAnalyticsTest, WithoutAServerAddressNothingIsSent) {
    platform::Settings::SetString("server.baseUrl", "");
    MakeLogger();
    CustomAnalytics::LogEvent("VR");
    Frames(3);
    EXPECT_EQ(platform::Http::InFlight(), 0u);
    // The hook still notes the start event and "VR", so noting an event does not depend on sending
    // it.
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
