// Clients that misbehave on the wire: bodies cut by TCP at every byte, raw NUL bytes, thousands
// of connections held open, requests trickled a byte at a time.
#include "RawConnection.h"
#include "ServerFixture.h"

#include "HttpServer.h"
#include "Metrics.h"

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace servertest {
namespace {

using zentara::server::Route;

// Waits until `done()` holds; false if it still does not after `seconds` (a guard, never a pace).
template <typename Condition>
bool WaitUntil(Condition done, int seconds = 30) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class CutBodyTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        if (!IsSkipped()) StartServer([](auto& config) { config.perAddressLimit = 0; });
    }

    // Sends `bodyFor(i)` once for each cut position i, every one on a connection of its own cut
    // there: the first part of all of them, then (once the server has read every first part)
    // the rest. Returns the replies by cut position.
    template <typename BodyFor>
    std::vector<RawReply> SendCutAtEveryByte(std::string_view path, BodyFor bodyFor, size_t length) {
        uint64_t bytesBefore = server_->Counts().BodyBytes();
        uint64_t firstParts = 0;
        std::vector<RawConnection> connections;
        for (size_t cut = 0; cut <= length; ++cut) {
            std::string body = bodyFor(cut);
            EXPECT_EQ(body.size(), length);
            connections.emplace_back(server_->Port());
            EXPECT_TRUE(connections.back().Send(PostHead(path, length) + body.substr(0, cut)));
            firstParts += cut;
        }
        EXPECT_TRUE(WaitUntil([&] { return server_->Counts().BodyBytes() - bytesBefore >= firstParts; }))
            << "the server never read the first parts";
        for (size_t cut = 0; cut <= length; ++cut) EXPECT_TRUE(connections[cut].Send(bodyFor(cut).substr(cut)));
        std::vector<RawReply> replies;
        for (auto& connection : connections) replies.push_back(connection.ReadReply());
        return replies;
    }
};

// `prefix` and `n` in three digits: ids of one length, so that every body of a test is as long.
std::string Numbered(const std::string& prefix, size_t n) {
    std::string digits = std::to_string(n % 1000);
    return prefix + std::string(3 - digits.size(), '0') + digits;
}

TEST_P(CutBodyTest, AValueCutInsideAPercentEscapeIsStoredWhole) {
    auto body = [](size_t n) { return "_playerid=" + Numbered("CUT", n) + "&_username=%C3%89mile&_profileid=7"; };
    size_t length = body(0).size();
    auto replies = SendCutAtEveryByte(kUpdateUser, body, length);
    for (size_t cut = 0; cut < replies.size(); ++cut) {
        EXPECT_EQ(replies[cut].status, 200) << "cut at " << cut;
        EXPECT_EQ(replies[cut].body, "updatesuccess") << "cut at " << cut;
    }
    EXPECT_EQ(db_->Query("SELECT count(*), min(username), max(username), min(profileid) FROM players"),
              (std::vector<Row>{{std::to_string(length + 1), "\xC3\x89mile", "\xC3\x89mile", "7"}}));
}

TEST_P(CutBodyTest, ARawNulByteIsRefusedLikeAnEncodedOneWhereverTheCut) {
    const std::string nul("\0", 1);
    auto body = [&](size_t n) { return "_playerid=" + Numbered("NUL", n) + "&_username=An" + nul + "n&_profileid=1"; };
    auto replies = SendCutAtEveryByte(kUpdateUser, body, body(0).size());
    for (size_t cut = 0; cut < replies.size(); ++cut) EXPECT_EQ(replies[cut].body, "nodata") << "cut at " << cut;
    EXPECT_EQ(PostRaw(kUpdateUser, "_playerid=ENCODED&_username=An%00n&_profileid=1").body, "nodata");
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "0");

    auto event = [&](size_t n) {
        return "_tablename=Zentara&_tablename2=ZentaraPlayers&_playerid=" + Numbered("EV", n) + "&_username=x&_event=T" +
               nul + "2";
    };
    replies = SendCutAtEveryByte(kAnalytics, event, event(0).size());
    for (size_t cut = 0; cut < replies.size(); ++cut) EXPECT_EQ(replies[cut].status, 400) << "cut at " << cut;
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM analytics_events"), "0");
}

TEST_P(CutBodyTest, FieldsWithoutEqualsSignsAreEmptyFieldsWhereverTheCut) {
    auto event = [](size_t n) {
        return "&junk&_tablename=Zentara&_tablename2=ZentaraPlayers&_playerid=" + Numbered("JK", n) +
               "&_username=x&_event=%54%32&";
    };
    auto replies = SendCutAtEveryByte(kAnalytics, event, event(0).size());
    for (size_t cut = 0; cut < replies.size(); ++cut) EXPECT_EQ(replies[cut].body, "ok") << "cut at " << cut;
    EXPECT_EQ(db_->Query("SELECT count(*), min(event), max(event) FROM analytics_events"),
              (std::vector<Row>{{std::to_string(replies.size()), "T2", "T2"}}));
}

ZENTARA_ON_BOTH_BACKENDS(CutBodyTest);

// Raises this process's soft file limit; false when the hard limit leaves too little room.
bool RoomForFiles(rlim_t needed) {
    zentara::server::RaiseFileLimit();
    rlimit files{};
    return getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur >= needed;
}

std::string RegisterThrough(HttpClient& client, const std::string& id) {
    return client.Post(kUpdateUser, FormBody({{"_playerid", id}, {"_username", id}, {"_profileid", "1"}})).body;
}

std::string Address(int block, int n) { return "127.0." + std::to_string(block) + "." + std::to_string(n); }

class ConnectionFlood : public ::testing::Test {
protected:
    void StartServer(const std::function<void(zentara::server::ServerConfig&)>& adjust) {
        std::string skip;
        db_ = TestDatabase::Create(Backend::Sqlite, &skip);
        zentara::server::ServerConfig config = TestServerConfig(*db_);
        adjust(config);
        server_ = std::make_unique<zentara::server::Server>(config);
        client_ = std::make_unique<HttpClient>("http://127.0.0.1:" + std::to_string(server_->Port()));
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<zentara::server::Server> server_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(ConnectionFlood, ANormalClientIsServedWhileThousandsOfConnectionsAreHeldOpen) {
    constexpr int kIdle = 2000, kSlow = 1500, kPerAddress = 125;
    // Both ends of every connection live in this process.
    if (!RoomForFiles(2 * (kIdle + kSlow) + 1000)) GTEST_SKIP() << "the hard file limit is too low for this test";
    // Nothing may close them for its own reasons while the test runs, however slowly it runs.
    StartServer([](auto& config) {
        config.timeoutSeconds = 3600;
        config.requestDeadlineSeconds = 3600;
    });
    ASSERT_GE(server_->ConnectionLimit(), unsigned{kIdle + kSlow + 100}) << "the limit follows the file limit";

    std::vector<RawConnection> idle, slow;
    for (int i = 0; i < kIdle; ++i) {
        idle.emplace_back(server_->Port(), Address(1, 1 + i / kPerAddress));
        ASSERT_TRUE(idle.back().Connected()) << "idle connection " << i << ": " << idle.back().Error();
    }
    const std::string head = PostHead(kUpdateUser, 60);
    for (int i = 0; i < kSlow; ++i) {
        slow.emplace_back(server_->Port(), Address(2, 1 + i / kPerAddress));
        ASSERT_TRUE(slow.back().Connected()) << "slow connection " << i << ": " << slow.back().Error();
        slow.back().Send(head.substr(0, 1));
    }
    ASSERT_TRUE(WaitUntil([&] { return server_->Counts().OpenConnections() >= kIdle + kSlow; }))
        << "the server holds " << server_->Counts().OpenConnections();

    for (size_t byte = 1; byte < 4; ++byte) {  // the slow ones go on trickling
        for (auto& connection : slow) connection.Send(head.substr(byte, 1));
        std::string id = "NORMAL" + std::to_string(byte);
        EXPECT_EQ(RegisterThrough(*client_, id), "updatesuccess");
    }
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players WHERE playerid LIKE 'NORMAL%'"), "3");

    // None of the held ones was dropped to make room.
    int closed = 0;
    for (auto* group : {&idle, &slow})
        for (auto& connection : *group) closed += connection.ClosedByServer(0);
    EXPECT_EQ(closed, 0);
}

TEST_F(ConnectionFlood, OneAddressGetsNoMoreThanItsShareOfConnections) {
    StartServer([](auto& config) { config.perAddressLimit = 20; });
    std::vector<RawConnection> held;
    for (int i = 0; i < 20; ++i) held.emplace_back(server_->Port(), "127.0.3.1");
    ASSERT_TRUE(WaitUntil([&] { return server_->Counts().OpenConnections() >= 20; }));
    RawConnection oneTooMany(server_->Port(), "127.0.3.1");
    EXPECT_TRUE(oneTooMany.ClosedByServer(20000)) << "the 21st connection from one address was kept";
    RawConnection otherAddress(server_->Port(), "127.0.3.2");
    ASSERT_TRUE(otherAddress.Send(PostHead("/json", 0)));
    EXPECT_EQ(otherAddress.ReadReply().status, 404) << "another address is served";
    for (auto& connection : held) EXPECT_FALSE(connection.ClosedByServer(0));
}

TEST_F(ConnectionFlood, ARequestTrickledAByteAtATimeIsCutOffAtTheDeadline) {
    StartServer([](auto& config) {
        config.timeoutSeconds = 3600;  // so only the deadline can end it
        config.requestDeadlineSeconds = 1;
    });
    std::string form = "_playerid=SLOW&_username=Slow&_profileid=1";
    std::string request = PostHead(kUpdateUser, form.size()) + form;
    RawConnection trickling(server_->Port());
    size_t sent = 0;
    bool closed = false;
    // A byte, then a look whether the server has had enough; the request never ends in time
    // because the loop is slower than a whole request's worth of bytes per deadline.
    while (!closed && sent < request.size() - 1) {
        trickling.Send(request.substr(sent++, 1));
        closed = trickling.ClosedByServer(200);
    }
    EXPECT_TRUE(closed) << "the trickling connection was still open after " << sent << " bytes";
    EXPECT_GT(sent, 1u);
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "0");

    // Requests sent whole are answered, one after another on the same connection.
    for (std::string id : {"PROMPT1", "PROMPT2"}) EXPECT_EQ(RegisterThrough(*client_, id), "updatesuccess");
}

}  // namespace
}  // namespace servertest
