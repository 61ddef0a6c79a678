// The HTTP surface: what is not served, the body cap, GET /json, many clients at once, and the
// metrics endpoint.
#include "ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <regex>
#include <sstream>
#include <thread>

namespace servertest {
namespace {

using HttpTest = ServerFixture;

// A route needs both its method and its exact path: a trailing slash, other letter case or the
// wrong method each miss.
TEST_P(HttpTest, AnythingElseIs404) {
    struct Case {
        const char* method;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"GET", "/"},
        {"GET", std::string(kUpdateUser)},
        {"POST", "/json"},
        {"POST", "/databasemanager/database01/grimbal/other.php"},
        {"POST", "/databasemanager/database01/grimbal/updateuser.php/"},
        {"POST", "/DATABASEMANAGER/analytics/analytics.php"},
        {"GET", "/json/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        auto reply = std::string(c.method) == "GET" ? client_->Get(c.path) : PostRaw(c.path, "_playerid=P1");
        EXPECT_EQ(reply.status, 404);
    }
    // The refused POSTs carried a player id, so a handler run in spite of the 404 could show up
    // here.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "0");
}

// The test calls from loopback, where the caller has no country of its own and the configured one
// is reported. The body is compared as a whole string, so added spaces or fields would fail it.
TEST_P(HttpTest, JsonReportsTheConfiguredCountry) {
    StartServer([](auto& config) { config.country = "DE"; });
    auto reply = client_->Get("/json");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"countryCode":"DE"})");
    EXPECT_EQ(reply.contentType, "application/json");
}

TEST_P(HttpTest, BodiesOver16KiBGet413) {
    std::string form = FormBody({{"_playerid", "BIG"}, {"_username", "Big"}, {"_profileid", "1"}});
    // The form is 40 bytes and "&_pad=" is 6. This one leaves those 6 out of its sum and comes to
    // 17 * 1024 + 6 = 17414 bytes, well over the cap. The next subtracts them, pads with 16338 and
    // lands on exactly 16384, the largest body accepted.
    std::string oversized = form + "&_pad=" + std::string(17 * 1024 - form.size(), 'x');
    std::string fits = form + "&_pad=" + std::string(16 * 1024 - form.size() - 6, 'x');
    ASSERT_EQ(fits.size(), 16u * 1024);
    // A chunked request announces no length, so there the cap can only be enforced by counting
    // bytes as they arrive.
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        EXPECT_EQ(client_->Post(kUpdateUser, oversized, "application/x-www-form-urlencoded", chunked).status, 413);
        EXPECT_EQ(client_->Post(kAnalytics, oversized, "application/x-www-form-urlencoded", chunked).status, 413);
    }
    // Has to run before the fitting body is posted, because both use the id BIG. The valid form
    // stands at the front of the oversized body, so a server that merely cut it at the cap would
    // have registered the player.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "0");
    EXPECT_EQ(PostRaw(kUpdateUser, fits).body, "updatesuccess");
    EXPECT_EQ(db_->Scalar("SELECT username FROM players WHERE playerid = 'BIG'"), "Big");
}

// Eight clients each do 25 rounds of register, log an event and ask for an opponent, which makes
// 200 of each. Every id is unique, such as C3R7 for client 3 in round 7, so a lost write shows as
// a missing row.
TEST_P(HttpTest, ManyConcurrentClientsLoseNoWrite) {
    StartServer([](auto& config) { config.threads = 4; });
    constexpr int kClients = 8, kRounds = 25;
    std::string port = std::to_string(server_->Port());
    // Counted from all the client threads, and checked once they have been joined.
    std::atomic<int> wrongReplies{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // One client per thread, because a curl handle must not be used by two threads at
            // once.
            HttpClient client("http://127.0.0.1:" + port);
            for (int r = 0; r < kRounds; ++r) {
                std::string id = "C" + std::to_string(c) + "R" + std::to_string(r);
                if (client.Post(kUpdateUser, FormBody({{"_playerid", id}, {"_username", id}, {"_profileid", "1"}})).body != "updatesuccess") ++wrongReplies;
                // Every thread logs for the same player, so all 200 events compete to raise one
                // counter, while the differing event names show that each was stored.
                Fields event{{"_tablename", "Zentara"}, {"_tablename2", "ZentaraPlayers"}, {"_playerid", "SHARED"},
                             {"_username", "SHARED"}, {"_event", id}};
                if (client.Post(kAnalytics, FormBody(event)).body != "ok") ++wrongReplies;
                std::string opponent = client.Post(kGetUser, FormBody({{"_playerid", id}, {"_username", id}, {"_profileid", "1"}})).body;
                // Which opponent comes back depends on how the threads interleave, so only the
                // opening bracket is checked.
                if (!opponent.starts_with("[")) ++wrongReplies;
            }
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(wrongReplies.load(), 0);
    // Every acknowledged write is there, and the shared counter saw every event.
    const std::string total = std::to_string(kClients * kRounds);
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), total);
    EXPECT_EQ(db_->Scalar("SELECT count(DISTINCT event) FROM analytics_events"), total);
    EXPECT_EQ(db_->Scalar("SELECT event_count FROM analytics_players WHERE playerid = 'SHARED'"), total);
}

// The tests after this are plain TESTs, each building its own server on SQLite.
ZENTARA_ON_BOTH_BACKENDS(HttpTest);

// Uses a bare socket, since HttpClient would send the whole body and never fall silent.
TEST(HttpTimeout, AClientThatFallsSilentIsDisconnected) {
    std::string skip;
    auto db = TestDatabase::Create(Backend::Sqlite, &skip);
    zentara::server::ServerConfig config = TestServerConfig(*db);
    config.threads = 1;
    config.timeoutSeconds = 1;
    zentara::server::Server server(config);

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The head promises 40 body bytes but only the 10 of "_playerid=" follow, which leaves the
    // server waiting for 30 more.
    std::string partial = "POST /databasemanager/database01/grimbal/updateuser.php HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n\r\n_playerid=";
    ASSERT_EQ(send(fd, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));

    // A close makes the socket readable, so poll returns 1. Ten seconds leave ample room over the
    // server's timeout of one.
    pollfd wait{fd, POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 10000), 1) << "the connection was never closed";
    char buffer[256];
    // 0 is an orderly close and -1 a reset; either will do, while a positive count would mean that
    // a reply was sent.
    EXPECT_LE(recv(fd, buffer, sizeof buffer, 0), 0) << "closed without a reply";
    close(fd);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM players"), "0");
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

// The counts expected below are exact, so they depend on the requests made before the scrape: two
// registrations, one refused event and one unknown path. Adding a request to the game port above
// the scrape changes them.
TEST(Metrics, APrometheusEndpointOnItsOwnPortCountsRequestsWritesAndErrors) {
    std::string skip;
    auto db = TestDatabase::Create(Backend::Sqlite, &skip);
    zentara::server::ServerConfig config = TestServerConfig(*db);
    config.metricsHost = "127.0.0.1";
    // Port 0 lets the system pick a free port, which MetricsPort() then reports.
    config.metricsPort = 0;
    zentara::server::Server server(config);
    ASSERT_NE(server.MetricsPort(), 0);
    ASSERT_NE(server.MetricsPort(), server.Port());
    HttpClient game("http://127.0.0.1:" + std::to_string(server.Port()));
    HttpClient metrics("http://127.0.0.1:" + std::to_string(server.MetricsPort()));

    for (std::string id : {"M1", "M2"})
        ASSERT_EQ(game.Post(kUpdateUser, FormBody({{"_playerid", id}, {"_username", id}, {"_profileid", "1"}})).body, "updatesuccess");
    ASSERT_EQ(game.Post(kAnalytics, FormBody({{"_tablename", "Nope"}})).status, 400);
    // This miss is itself counted, under path="other" rather than under the path asked for.
    ASSERT_EQ(game.Get("/metrics").status, 404) << "the game port never serves the metrics";

    auto reply = metrics.Get("/metrics");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/plain; version=0.0.4; charset=utf-8");
    const std::string& text = reply.body;
    // The newline after a value is part of the match, so that "2" cannot pass for the start of
    // "25". The two SQLite entries that end in a space leave their value open.
    for (const char* line : {
             "zentara_requests_total{path=\"/databasemanager/database01/grimbal/updateuser.php\",status=\"200\"} 2\n",
             "zentara_requests_total{path=\"/databasemanager/analytics/analytics.php\",status=\"400\"} 1\n",
             "zentara_requests_total{path=\"other\",status=\"404\"} 1\n",
             "zentara_request_duration_seconds_count{path=\"/databasemanager/database01/grimbal/updateuser.php\"} 2\n",
             "zentara_request_duration_seconds_bucket{path=\"/databasemanager/database01/grimbal/updateuser.php\",le=\"+Inf\"} 2\n",
             "zentara_group_commit_writes_sum 2\n",
             // one after the other, each write is a group of its own with a sync of its own
             "zentara_commit_duration_seconds_count 2\n",
             "zentara_flush_duration_seconds_count 2\n",
             "zentara_flush_duration_seconds_bucket{le=\"+Inf\"} 2\n",
             "zentara_write_queue_depth 0\n",
             "zentara_requests_awaiting_write 0\n",
             "zentara_database_errors_total{kind=\"write\"} 0\n",
             "# TYPE zentara_request_duration_seconds histogram\n",
             // what the server and its store add to the counts
             "# TYPE zentara_request_deadlines_missed_total counter\nzentara_request_deadlines_missed_total 0\n",
             "# HELP zentara_connection_limit Connections the game port accepts at once.\n# TYPE zentara_connection_limit gauge\n",
             "# TYPE zentara_sqlite_wal_restarts_total counter\nzentara_sqlite_wal_restarts_total ",
             "# TYPE zentara_sqlite_writer_catch_ups_total counter\nzentara_sqlite_writer_catch_ups_total ",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    // Every line a comment or a sample: name, labels, a number.
    std::regex sample(R"(^[a-z_]+(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})? -?[0-9.]+(e[+-]?[0-9]+)?$)");
    // Accepts for instance zentara_write_queue_depth 0, or a value such as 1.5e-05. Names and
    // label names may hold only lowercase letters and underscores, so a metric with a digit in its
    // name would fail here.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Only HELP and TYPE comments are passed over; a blank line or another kind of comment
        // fails the match.
        if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) continue;
        EXPECT_TRUE(std::regex_match(line, sample)) << line;
    }

    EXPECT_EQ(metrics.Post(kUpdateUser, FormBody({{"_playerid", "M3"}, {"_username", "x"}, {"_profileid", "1"}})).status, 404)
        << "nor does the metrics port serve the game";
    // Still M1 and M2 alone: M3 went to the metrics port and was not stored.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM players"), "2");
}

TEST(Metrics, NoMetricsListenerUnlessAskedFor) {
    std::string skip;
    auto db = TestDatabase::Create(Backend::Sqlite, &skip);
    zentara::server::Server server(TestServerConfig(*db));
    // Here 0 means that there is no listener, whereas 0 in config.metricsPort, with a host set,
    // asked for a free port in the test above.
    EXPECT_EQ(server.MetricsPort(), 0);
}

}  // namespace
}  // namespace servertest
