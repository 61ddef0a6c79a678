// The game as a program against game servers that misbehave: answers that are no answers,
// redirects to another server, replies slower than the stepped clock, a registration or a search
// that is never confirmed, and a data directory that refuses to store the progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>
#include <string>

#include "app/ZentaraProcess.h"
#include "support/StoreWriteLock.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace zentara::test {
namespace {

using zentara::testing::ReceivedRequest;
using zentara::testing::Reply;
using zentara::testing::TestHttpServer;

constexpr const char* kUpdateUser = "/databasemanager/database01/grimbal/updateuser.php";
constexpr const char* kGetUser = "/databasemanager/database01/grimbal/getuser.php";
constexpr const char* kOpponent = R"([{"playerid":"p2","profileid":4,"username":"Bo"}])";

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Counts the requests of each path as they arrive (before any answer is sent).
struct Arrivals {
    std::atomic<int> registrations{0}, searches{0}, lookups{0};
    void Count(const ReceivedRequest& r) {
        if (r.path == kUpdateUser) ++registrations;
        else if (r.path == kGetUser) ++searches;
        else if (r.path == "/json") ++lookups;
    }
};

std::string Against(const TestHttpServer& server) { return " --set server.baseUrl=" + server.url() + " "; }

/// A player who registered on an earlier start: the game goes straight to the views.
void StoreRegisteredPlayer(const std::string& dir) {
    SaveState progress;
    progress.userName = "Ann";
    progress.playerID = "AB1234567890123";
    progress.country = "de";
    StoreRecords(dir, &progress, nullptr, nullptr);
}

TEST(HostileServer, ARegistrationAnsweredOutsideTwoHundredsIsNotConfirmedAndTheAutoplayGivesUpAfterThreeTries) {
    struct Case {
        const char* name;
        Reply reply;
    };
    const std::vector<Case> cases = {
        {"300", {300, "updatesuccess"}},
        {"399", {399, "updatesuccess"}},
        {"302 without Location", {302, "updatesuccess"}},
        {"500", {500, "updatesuccess"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrivals arrivals;
        TestHttpServer server([&](const ReceivedRequest& r) {
            arrivals.Count(r);
            if (r.path == kUpdateUser) return c.reply;
            if (r.path == "/json") return Reply{500, "busy"};  // the lookup keeps failing too
            return Reply{200, "ok"};
        });
        zentara::testing::TempDir dir;
        const ProcessRun run = RunZentara("--headless --autoplay --seed 4 --frames 20000" + Against(server) +
                                          "--data-dir " + dir.path());
        EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
        EXPECT_TRUE(Has(run.out, "result: gave up: the game server did not confirm the registration in 3 tries\n"))
            << run.out;
        EXPECT_FALSE(Has(run.out, "event: Normal")) << "the views are never reached";
        EXPECT_EQ(arrivals.registrations, 3);
        // The lookup backs off 1, 2, 4, 8 s: over the ten seconds or so of three tries, a handful of
        // asks (hundreds while the clock ran ahead of the server).
        EXPECT_GE(arrivals.lookups, 1);
        EXPECT_LE(arrivals.lookups, 6);
    }
}

TEST(HostileServer, ARegistrationRedirectedToAnotherServerNeverReachesIt) {
    std::atomic<int> stolen{0};
    TestHttpServer other([&](const ReceivedRequest&) {
        ++stolen;
        return Reply{200, "updatesuccess"};
    });
    TestHttpServer server([&](const ReceivedRequest& r) {
        if (r.path == kUpdateUser) return Reply{307, "", 0, {{"Location", other.url(kUpdateUser)}}};
        if (r.path == "/json") return Reply{200, R"({"countryCode":"DE"})"};
        return Reply{200, "ok"};
    });
    zentara::testing::TempDir dir;
    const ProcessRun run =
        RunZentara("--headless --autoplay --seed 4 --frames 20000" + Against(server) + "--data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
    EXPECT_EQ(stolen, 0) << "the player's form went to another server";
    EXPECT_FALSE(Has(run.out, "event: Normal"));
}

TEST(HostileServer, AnOpponentReplySlowerThanTheSteppedTimeOutStillLeadsToTheMatch) {
    Arrivals arrivals;
    TestHttpServer server([&](const ReceivedRequest& r) {
        arrivals.Count(r);
        if (r.path == kGetUser) return Reply{200, kOpponent, 300};  // a busy server: 0.3 s
        return Reply{200, "ok"};
    });
    zentara::testing::TempDir dir;
    StoreRegisteredPlayer(dir.path());
    const ProcessRun run = RunZentara("--headless --autoplay --mode multiplayer --seed 4 --frames 20000" +
                                      Against(server) + "--data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "result: win multiplayer score=")) << run.out;
    EXPECT_EQ(arrivals.searches, 1) << "one search, answered in time";
    EXPECT_EQ(StoredProgress(dir.path()).oppName, "Bo");
}

TEST(HostileServer, ASearchThatNeverFindsAnOpponentGivesUpAfterThreeSearches) {
    Arrivals arrivals;
    TestHttpServer server([&](const ReceivedRequest& r) {
        arrivals.Count(r);
        return Reply{200, r.path == kGetUser ? "nodata" : "ok"};
    });
    zentara::testing::TempDir dir;
    StoreRegisteredPlayer(dir.path());
    const ProcessRun run = RunZentara("--headless --autoplay --mode multiplayer --seed 4 --frames 20000" +
                                      Against(server) + "--data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "result: gave up: no opponent found in 3 searches\n")) << run.out;
    EXPECT_EQ(arrivals.searches, 3);
}

// A first start that registers, looks the country up, logs its events and plays a match sends
// all of it within a wall second when headless frames run as fast as they can; a window spreads
// those requests over its seconds of play, and so does the headless game now.
TEST(HostileServer, AHeadlessRunSendsItsRequestsNoFasterThanAWindowPlaysThem) {
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> arrived;
    TestHttpServer server([&](const ReceivedRequest& r) {
        {
            const std::lock_guard lock(mutex);
            arrived.push_back(std::chrono::steady_clock::now());
        }
        if (r.path == kGetUser) return Reply{200, kOpponent, 20};
        if (r.path == kUpdateUser) return Reply{200, "updatesuccess", 20};
        if (r.path == "/json") return Reply{200, R"({"countryCode":"DE"})", 20};
        return Reply{200, "ok", 20};
    });
    zentara::testing::TempDir dir;
    const ProcessRun run = RunZentara("--headless --autoplay --mode multiplayer --seed 4 --frames 40000" +
                                      Against(server) + "--set geolocation.baseUrl=" + server.url() +
                                      " --data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "result: win multiplayer score=")) << run.out;
    const std::lock_guard lock(mutex);
    ASSERT_GE(arrived.size(), 6u) << "registration, lookup, search and the events";
    std::size_t most = 0;
    for (const auto& from : arrived)
        most = std::max<std::size_t>(most, std::count_if(arrived.begin(), arrived.end(), [&](const auto& t) {
                                         return t >= from && t < from + std::chrono::seconds(1);
                                     }));
    EXPECT_LE(most, 3u) << "of " << arrived.size() << " requests, in one wall second";
}

// A server that takes the opponent request and never answers: each search the lobby gives up on
// is cancelled, so the game holds one connection at a time however long its requests may wait.
TEST(HostileServer, AServerThatNeverAnswersASearchIsLeftByEachOneTheLobbyGivesUpOn) {
    Arrivals arrivals;
    TestHttpServer server([&](const ReceivedRequest& r) {
        arrivals.Count(r);
        if (r.path == kGetUser) return Reply{200, "", 0, {}, true};
        return Reply{200, "ok", 0, {{"Connection", "close"}}};
    });
    zentara::testing::TempDir dir;
    StoreRegisteredPlayer(dir.path());
    const ProcessRun run = RunZentara("--headless --autoplay --mode multiplayer --seed 4 --frames 20000" +
                                      Against(server) + "--set net.timeoutSeconds=600 --data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "result: gave up: no opponent found in 3 searches\n")) << run.out;
    EXPECT_EQ(arrivals.searches, 3);
    EXPECT_EQ(server.mostHeldOpen(), 1) << "a search given up on kept its connection";
}

// Another process holds the store's write lock for the whole run.
TEST(HostileServer, AWinThatCouldNotBeStoredSaysSoInItsResultLineAndExitCode) {
    zentara::testing::TempDir dir;
    StoreRegisteredPlayer(dir.path());
    ProcessRun run;
    {
        const zentara::testing::StoreWriteLock lock(dir / platform::PlayerPrefs::FileName);
        ASSERT_TRUE(lock.locked());
        run = RunZentara("--headless --autoplay --seed 5 --set storage.busyTimeoutMs=0 --data-dir " + dir.path());
    }
    EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "result: win level=1 score=")) << run.out;
    EXPECT_TRUE(Has(run.out, " save=failed\n")) << run.out;
    EXPECT_TRUE(Has(run.err, "the progress of this run could not be stored")) << run.err;
    EXPECT_EQ(StoredProgress(dir.path()).playerLevel, 1) << "nothing landed, and nothing claimed it did";

    // With the store writable again the same start keeps its win, and says nothing of a failure.
    const ProcessRun again = RunZentara("--headless --autoplay --seed 5 --data-dir " + dir.path());
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_FALSE(Has(again.out, "save=failed")) << again.out;
    EXPECT_EQ(StoredProgress(dir.path()).playerLevel, 2);
}

}  // namespace
}  // namespace zentara::test
