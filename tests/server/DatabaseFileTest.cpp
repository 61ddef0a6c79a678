// zentara-server and the SQLite file under it going wrong: a small disk that fills up, a file
// replaced or overwritten while the server runs, a file it cannot write. Every acknowledged write
// must be in the file afterwards, and a write that cannot last must never be acknowledged.
#include "HttpClient.h"
#include "ServerProgram.h"
#include "SmallDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Rows of a query's first column, read straight from the file.
std::set<std::string> Column(const fs::path& database, const char* sql) {
    std::set<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                values.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        EXPECT_EQ(sqlite3_errcode(db), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return values;
}

// The server program on one database file, with a client.
struct Running {
    explicit Running(const fs::path& database)
        : program({"--listen", "127.0.0.1:0", "--db", "sqlite:" + database.string(), "--threads", "2", "--log", "none",
                   "--geoip", "none", "--storage-cpus", "0"}),
          port(program.ListeningPort()),
          client("http://127.0.0.1:" + std::to_string(port)) {}

    // analytics.php with a distinct event name: true when the server said it is stored.
    bool Log(const std::string& event) {
        std::string body = FormBody({{"_tablename", "Zentara"}, {"_tablename2", "ZentaraPlayers"},
                                     {"_playerid", "DISK00000001"}, {"_username", "Disk"}, {"_event", event}});
        HttpReply reply = client.Post(kAnalytics, body);
        EXPECT_NE(reply.status, 0) << "no reply: " << reply.error;
        return reply.status == 200 && reply.body == "ok";
    }
    long Health() { return client.Get("/json").status; }
    int Stop() { return program.Wait(SIGTERM); }

    Program program;
    int port;
    HttpClient client;
};

constexpr const char* kEvents = "SELECT event FROM analytics_events";

TEST(DiskFull, OnASmallDiskTheWalStaysWithinTheSpaceThereIs) {
    SmallDisk disk(20);
    if (!disk.Refusal().empty()) GTEST_SKIP() << disk.Refusal();
    fs::path database = disk.Folder() / "server.sqlite";
    std::set<std::string> acknowledged;
    {
        Running server(database);
        ASSERT_NE(server.port, 0) << (server.program.Wait(), server.program.Errors());
        // Far more than 20 MB of WAL frames, far less than 20 MB of rows.
        int failed = 0;
        for (int i = 0; i < 12000; ++i) {
            std::string event = "Event_" + std::to_string(i);
            if (server.Log(event)) acknowledged.insert(event);
            else ++failed;
        }
        EXPECT_EQ(failed, 0) << "writes failed on a disk with room for every row";
        EXPECT_EQ(server.Stop(), 0) << server.program.Errors();
    }
    EXPECT_EQ(Column(database, kEvents), acknowledged);
}

TEST(DiskFull, WritesGoOnAsSoonAsSpaceIsFreedAlsoAfterARestartAndNoAcknowledgedRowIsLost) {
    SmallDisk disk(20);
    if (!disk.Refusal().empty()) GTEST_SKIP() << disk.Refusal();
    fs::path database = disk.Folder() / "server.sqlite";
    std::set<std::string> acknowledged;
    int next = 0;
    auto logNext = [&](Running& server) {
        std::string event = "Event_" + std::to_string(next++);
        bool stored = server.Log(event);
        if (stored) acknowledged.insert(event);
        return stored;
    };
    {
        Running server(database);
        ASSERT_NE(server.port, 0) << (server.program.Wait(), server.program.Errors());
        // Space to free later, then the rest of the disk taken up by writes (the WAL), or by
        // another file once the WAL is kept short.
        ASSERT_GT(disk.Fill("spare", 4 << 20), 0u);
        for (int i = 0; i < 500; ++i) ASSERT_TRUE(logNext(server));
        bool refused = false;
        for (int i = 0; i < 30000 && !refused; ++i) refused = !logNext(server);
        if (!refused) {
            disk.Fill("filler");
            for (int i = 0; i < 100000 && !refused; ++i) refused = !logNext(server);
        }
        ASSERT_TRUE(refused) << "a full disk took every write";
        EXPECT_FALSE(logNext(server)) << "still full";

        fs::remove(disk.Folder() / "spare");
        EXPECT_TRUE(logNext(server)) << "the first write once there is space again";
        for (int i = 0; i < 200; ++i) EXPECT_TRUE(logNext(server));

        // Full again, and the server restarted while it is.
        disk.Fill("spare");
        for (int i = 0; i < 100000 && logNext(server);) ++i;
        EXPECT_EQ(server.Stop(), 0) << server.program.Errors();
    }
    {
        Running server(database);
        ASSERT_NE(server.port, 0) << "a full disk must not keep the server from starting: "
                                  << (server.program.Wait(), server.program.Errors());
        fs::remove(disk.Folder() / "spare");
        EXPECT_TRUE(logNext(server)) << "the first write after the restart, with space again";
        for (int i = 0; i < 200; ++i) EXPECT_TRUE(logNext(server));
        EXPECT_EQ(server.Stop(), 0) << server.program.Errors();
    }
    EXPECT_EQ(Column(database, kEvents), acknowledged);
}

}  // namespace
}  // namespace servertest
