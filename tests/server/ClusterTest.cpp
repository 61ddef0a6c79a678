// The cluster of scripts/cluster (PostgreSQL, two zentara-server processes, HAProxy in front)
// under load while things break: a server killed outright, PostgreSQL restarted. Every request
// that was acknowledged has its row, the balancer moves on, and the servers come back by
// themselves. Each test waits for counts (requests done, a server marked down), never for time.
#include "HttpClient.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace servertest {
namespace {

using Clock = std::chrono::steady_clock;

bool HaproxyInstalled() { return std::system("command -v haproxy >/dev/null 2>&1") == 0; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }  // our own paths only

// One request of the load and what came of it.
struct Outcome {
    bool isEvent = false;  // analytics.php, else updateuser.php
    std::string key;       // the player id, or the event name
    Clock::time_point start, end;
    long status = 0;
    std::string body;
    bool Acknowledged() const { return status == 200 && body == (isEvent ? "ok" : "updatesuccess"); }
    bool InFlightBetween(Clock::time_point from, Clock::time_point to) const { return start <= to && end >= from; }
};

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* postgres = std::getenv("ZENTARA_TEST_POSTGRES");
        if (!postgres || !*postgres) GTEST_SKIP() << "ZENTARA_TEST_POSTGRES is not set (scripts/test starts one)";
        if (!HaproxyInstalled()) GTEST_SKIP() << "haproxy is not installed (bash scripts/setup)";
        folder_ = std::filesystem::temp_directory_path() / ("zentara-cluster-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        setenv("ZENTARA_CLUSTER_DIR", folder_.c_str(), 1);
        std::string up = Quoted(Script()) + " up 2 --threads 2 --server " + Quoted(ZENTARA_SERVER_PROGRAM) + " >" +
                         Quoted(folder_.string() + ".up.log") + " 2>&1";
        ASSERT_EQ(std::system(up.c_str()), 0) << "scripts/cluster up failed; see " << folder_.string() << ".up.log";
        started_ = true;
        std::ifstream info(folder_ / "info");
        for (std::string line; std::getline(info, line);) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) info_[line.substr(0, eq)] = line.substr(eq + 1);
        }
        ASSERT_EQ(info_["SERVERS"], "2");
    }

    void TearDown() override {
        StopLoad();
        if (started_) ExpectDownStopsWhatUpStarted();
        std::filesystem::remove(folder_.string() + ".up.log");
    }

    // `down` leaves none of the processes `up` wrote down running, and drops its database.
    void ExpectDownStopsWhatUpStarted() {
        std::vector<pid_t> started;
        for (const char* list : {"servers", "haproxy.pid"}) {
            std::ifstream pids(folder_ / list);
            for (pid_t pid; pids >> pid;) started.push_back(pid);
        }
        EXPECT_EQ(started.size(), 3u) << "two servers and HAProxy";
        std::string database = DatabaseName();
        EXPECT_EQ(std::system((Quoted(Script()) + " down >/dev/null 2>&1").c_str()), 0);
        for (pid_t pid : started) EXPECT_FALSE(Running(pid)) << "process " << pid << " is still running";
        EXPECT_FALSE(std::filesystem::exists(folder_)) << "the cluster's folder is still there";
        PGconn* conn = PQconnectdb(std::getenv("ZENTARA_TEST_POSTGRES"));
        std::string sql = "SELECT count(*) FROM pg_database WHERE datname = '" + database + "'";
        PGresult* result = PQexec(conn, sql.c_str());
        EXPECT_EQ(PQresultStatus(result) == PGRES_TUPLES_OK ? std::string(PQgetvalue(result, 0, 0)) : "?", "0")
            << "the database " << database << " is still there";
        PQclear(result);
        PQfinish(conn);
    }

    // Alive and not just waiting to be reaped.
    static bool Running(pid_t pid) {
        if (kill(pid, 0) != 0) return false;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("State:")) return line.find('Z') == std::string::npos;
        return false;
    }

    static std::string Script() { return std::string(ZENTARA_SOURCE_DIR) + "/scripts/cluster"; }

    // Clients that post registrations and analytics events through the balancer, each with one
    // request in flight at a time, every id and event name unique.
    void StartLoad(int clients) {
        outcomes_.assign(clients, {});
        for (int c = 0; c < clients; ++c) {
            loaders_.emplace_back([this, c] {
                HttpClient client(info_["URL"]);
                for (int n = 0; !stopping_; ++n) {
                    Outcome o;
                    o.isEvent = n % 2 == 1;
                    o.key = "C" + std::to_string(c) + "N" + std::to_string(n);
                    o.start = Clock::now();
                    HttpReply reply = o.isEvent
                        ? client.Post(kAnalytics, FormBody({{"_tablename", "Zentara"}, {"_tablename2", "ZentaraPlayers"},
                                                           {"_playerid", "LOAD" + std::to_string(c)},
                                                           {"_username", "LOAD"}, {"_event", o.key}}))
                        : client.Post(kUpdateUser, FormBody({{"_playerid", o.key}, {"_username", "Load"}, {"_profileid", "1"}}));
                    o.end = Clock::now();
                    o.status = reply.status;
                    o.body = reply.body;
                    std::lock_guard lock(mutex_);
                    outcomes_[c].push_back(std::move(o));
                }
            });
        }
    }

    void StopLoad() {
        stopping_ = true;
        for (auto& loader : loaders_) loader.join();
        loaders_.clear();
    }

    // Waits until every client has finished `count` requests that started after `since`
    // (acknowledged ones only, when `acknowledged`); false after a generous guard.
    bool WaitForRequests(size_t count, Clock::time_point since, bool acknowledged = false) {
        auto giveUp = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < giveUp) {
            {
                std::lock_guard lock(mutex_);
                bool all = true;
                for (auto& client : outcomes_) {
                    size_t done = 0;
                    for (auto& o : client) done += o.start >= since && (!acknowledged || o.Acknowledged());
                    all = all && done >= count;
                }
                if (all) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // What HAProxy's health checks say of a server ("UP", "DOWN", ...).
    std::string ServerState(const std::string& name) {
        std::string stats = info_["STATS_URL"];
        HttpClient client(stats.substr(0, stats.rfind('/')));
        std::istringstream csv(client.Get("/stats;csv").body);
        for (std::string line; std::getline(csv, line);) {
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
            if (cells.size() > 17 && cells[0] == "servers" && cells[1] == name) return cells[17];
        }
        return "";
    }

    std::vector<Outcome> AllOutcomes() {
        std::lock_guard lock(mutex_);
        std::vector<Outcome> all;
        for (auto& client : outcomes_) all.insert(all.end(), client.begin(), client.end());
        return all;
    }

    // Every acknowledged registration and event has its row; returns how many were checked.
    // Notes the events stored more than once in twice_.
    size_t ExpectEveryAcknowledgedWriteStored(const std::vector<Outcome>& outcomes) {
        std::string database = DatabaseUrl();
        PGconn* conn = PQconnectdb(database.c_str());
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        auto keys = [&](const char* sql) {
            std::set<std::string> found;
            PGresult* result = PQexec(conn, sql);
            EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(conn);
            for (int r = 0; r < PQntuples(result); ++r) found.insert(PQgetvalue(result, r, 0));
            PQclear(result);
            return found;
        };
        auto players = keys("SELECT playerid FROM players");
        auto events = keys("SELECT event FROM analytics_events");
        twice_ = keys("SELECT event FROM analytics_events GROUP BY event HAVING count(*) > 1");
        PQfinish(conn);
        size_t checked = 0, lost = 0;
        for (const Outcome& o : outcomes) {
            if (!o.Acknowledged()) continue;
            ++checked;
            if (!(o.isEvent ? events : players).count(o.key)) {
                ++lost;
                ADD_FAILURE() << (o.isEvent ? "event " : "player ") << o.key << " was acknowledged but is not stored";
            }
        }
        EXPECT_EQ(lost, 0u);
        return checked;
    }

    std::string DatabaseName() {
        std::ifstream database(folder_ / "database");
        std::string name;
        for (std::string line; std::getline(database, line);)
            if (line.starts_with("DB_NAME=")) name = line.substr(8);
        return name;
    }

    // The cluster's database, with the password of the server it lives on.
    std::string DatabaseUrl() {
        std::string name = DatabaseName();
        std::string url = std::getenv("ZENTARA_TEST_POSTGRES");
        size_t slash = url.rfind('/'), query = url.find('?', slash);
        return url.substr(0, slash + 1) + name + (query == std::string::npos ? "" : url.substr(query));
    }

    // Restarts PostgreSQL under load with pg_ctl's MODE ("fast": a clean shutdown; "immediate":
    // every process killed, shared memory and all, the way a crash leaves it, and the WAL replayed
    // at start). The servers reconnect by themselves and every write they acknowledged is there:
    // a commit acknowledged before its WAL reached the disk would be lost by the crash.
    void RestartPostgresUnderLoad(const std::string& mode) {
        const char* dataDir = std::getenv("ZENTARA_PG_DIR");
        const char* bin = std::getenv("ZENTARA_PG_BIN");
        if (!dataDir || !bin) GTEST_SKIP() << "the PostgreSQL server was not started by scripts/postgres.sh";
        const char* owner = std::getenv("ZENTARA_PG_OWNER");
        constexpr int kClients = 6;
        StartLoad(kClients);
        ASSERT_TRUE(WaitForRequests(20, Clock::time_point{}, true)) << "the cluster never served the load";

        std::string restart = "cd " + Quoted(dataDir) + " && " + (owner ? std::string(owner) + " " : "") +
                              Quoted(std::string(bin) + "/pg_ctl") + " -D " + Quoted(std::string(dataDir) + "/data") +
                              " -m " + mode + " -w -t 60 restart >/dev/null 2>&1";
        ASSERT_EQ(std::system(restart.c_str()), 0) << "PostgreSQL did not restart";
        Clock::time_point restarted = Clock::now();

        // Back on their own: every client gets acknowledged writes again.
        EXPECT_TRUE(WaitForRequests(20, restarted, true)) << "the servers did not reconnect";
        StopLoad();

        std::vector<Outcome> outcomes = AllOutcomes();
        size_t refused = 0;
        for (const Outcome& o : outcomes) {
            if (o.Acknowledged()) continue;
            ++refused;
            // Meanwhile the servers themselves said that the write failed; none of them went down.
            if (o.isEvent) {
                EXPECT_EQ(o.status, 500) << o.key << ": " << o.body;
            } else {
                EXPECT_EQ(o.status, 200) << o.key;
                EXPECT_EQ(o.body, "nodata") << o.key;
            }
        }
        std::cout << "[          ] " << refused << " of " << outcomes.size() << " requests refused during the " << mode
                  << " restart\n";
        EXPECT_GT(ExpectEveryAcknowledgedWriteStored(outcomes), size_t{40 * kClients});
        EXPECT_TRUE(twice_.empty()) << "no request is sent twice when no server dies";
        for (const char* server : {"s1", "s2"}) EXPECT_EQ(ServerState(server), "UP") << server;
    }

    std::filesystem::path folder_;
    bool started_ = false;
    std::map<std::string, std::string> info_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> loaders_;
    std::mutex mutex_;
    std::vector<std::vector<Outcome>> outcomes_;
    std::set<std::string> twice_;
};

TEST_F(ClusterTest, AServerKilledUnderLoadCostsAtMostTheRequestsItHadInFlight) {
    constexpr int kClients = 6;
    StartLoad(kClients);
    ASSERT_TRUE(WaitForRequests(20, Clock::time_point{}, true)) << "the cluster never served the load";

    pid_t victim = std::stoi(info_["SERVER_1_PID"]);
    Clock::time_point killed = Clock::now();
    ASSERT_EQ(kill(victim, SIGKILL), 0);
    Clock::time_point killReturned = Clock::now();

    // The balancer notices, and the clients go on being served by the other server.
    auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (ServerState("s1").rfind("DOWN", 0) != 0 && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ServerState("s1").substr(0, 4), "DOWN");
    EXPECT_TRUE(WaitForRequests(20, Clock::now(), true)) << "the load did not go on after the kill";
    StopLoad();

    std::vector<Outcome> outcomes = AllOutcomes();
    size_t failed = 0;
    for (const Outcome& o : outcomes) {
        if (o.Acknowledged()) continue;
        ++failed;
        // Only a request that was in flight when the process died may fail.
        EXPECT_TRUE(o.InFlightBetween(killed, killReturned))
            << o.key << " failed (" << o.status << " " << o.body << ") but was not in flight at the kill";
    }
    EXPECT_LE(failed, size_t{kClients}) << "each client has one request in flight at most";
    std::cout << "[          ] " << failed << " of " << outcomes.size() << " requests failed with the killed server, ";
    EXPECT_GT(ExpectEveryAcknowledgedWriteStored(outcomes), size_t{40 * kClients});
    std::cout << twice_.size() << " stored twice\n";

    // The balancer never resends a request. A client may: HTTP clients (libcurl among them)
    // silently send a request again when the connection they reused closes without a reply, and
    // the balancer closes it so when the server died under the request. So an event stored
    // twice is one that was in flight at the kill, never another.
    for (const Outcome& o : outcomes) {
        if (!twice_.count(o.key)) continue;
        EXPECT_TRUE(o.InFlightBetween(killed, killReturned)) << o.key << " was stored twice but not in flight at the kill";
        twice_.erase(o.key);
    }
    EXPECT_TRUE(twice_.empty()) << "events stored twice that no client sent";
}

TEST_F(ClusterTest, AfterAPostgresRestartTheServersReconnectAndNeverAcknowledgeALostWrite) {
    RestartPostgresUnderLoad("fast");
}

TEST_F(ClusterTest, EveryAcknowledgedWriteSurvivesAPostgresCrash) { RestartPostgresUnderLoad("immediate"); }

}  // namespace
}  // namespace servertest
