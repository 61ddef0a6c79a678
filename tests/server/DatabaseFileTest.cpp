// zentara-server and the SQLite file under it going wrong: a small disk that fills up, a file
// replaced or overwritten while the server runs, a file it cannot write. Every acknowledged write
// must be in the file afterwards, and a write that cannot last must never be acknowledged.
#include "HttpClient.h"
#include "ServerProgram.h"
#include "SmallDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

// A server run that creates (or opens) the database and stores `event` in it, if given.
void RunServerOnce(const fs::path& database, const std::string& event = "") {
    Running server(database);
    ASSERT_NE(server.port, 0) << (server.program.Wait(), server.program.Errors());
    if (!event.empty()) ASSERT_TRUE(server.Log(event));
    ASSERT_EQ(server.Stop(), 0);
}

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

// Rows written the way a server of old did on a small disk: each in a commit of its own into a WAL
// never started over, until the disk is full. Returns how many went in.
int FillDiskWithWal(const fs::path& database) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // leave the WAL as it is
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
    int rows = 0;
    for (;; ++rows) {
        std::string sql = "INSERT INTO analytics_events (events_table, players_table, playerid, username, event, logged_ms) "
                          "VALUES ('Zentara', 'ZentaraPlayers', 'DISK00000001', 'Disk', 'Old_" + std::to_string(rows) + "', 1)";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) break;
    }
    EXPECT_EQ(sqlite3_errcode(db) & 0xff, SQLITE_FULL) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
}

// A folder of its own for a test, removed afterwards.
struct TempFolder {
    TempFolder() {
        static int next = 0;
        path = fs::temp_directory_path() / ("zentara-dbfile-" + std::to_string(getpid()) + "-" + std::to_string(next++));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};


void CopyBytes(const fs::path& from, const fs::path& onto) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(onto, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);  // the same inode
    out << in.rdbuf();
}

TEST(DatabaseFile, OnceItsFileIsNoLongerItsOwnTheServerAcknowledgesNoWriteAndFailsItsHealthCheck) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& database, const fs::path& other)> damage;
    };
    const Case cases[] = {
        {"replaced with mv", [](const fs::path& db, const fs::path& other) { fs::rename(other, db); }},
        {"overwritten in place by another database", [](const fs::path& db, const fs::path& other) { CopyBytes(other, db); }},
        {"its header overwritten with zeros",
         [](const fs::path& db, const fs::path&) {
             int fd = open(db.c_str(), O_WRONLY);
             std::vector<char> zeros(4096, 0);
             EXPECT_EQ(pwrite(fd, zeros.data(), zeros.size(), 0), 4096);
             close(fd);
         }},
        {"emptied", [](const fs::path& db, const fs::path&) { std::ofstream(db, std::ios::trunc); }},
        {"removed", [](const fs::path& db, const fs::path&) { fs::remove(db); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::path database = folder.path / "server.sqlite", other = folder.path / "other.sqlite";
        RunServerOnce(other, "Elsewhere");  // the same schema, a life of its own
        Running server(database);
        ASSERT_NE(server.port, 0) << (server.program.Wait(), server.program.Errors());
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(server.Log("Before_" + std::to_string(i)));
        EXPECT_EQ(server.Health(), 200);

        c.damage(database, other);
        EXPECT_FALSE(server.Log("After_0")) << "the first write after, acknowledged";
        EXPECT_EQ(server.Health(), 503);
        for (int i = 1; i < 20; ++i) EXPECT_FALSE(server.Log("After_" + std::to_string(i)));
        EXPECT_EQ(server.Health(), 503) << "for good, until a restart";
        EXPECT_EQ(server.Stop(), 0);
        EXPECT_NE(server.program.Errors().find("no longer the database file"), std::string::npos) << server.program.Errors();
    }
}

TEST(DatabaseFile, AFileItCannotWriteStopsTheServerBeforeItSaysItIsListening) {
    SmallDisk disk(8);
    if (!disk.Refusal().empty()) GTEST_SKIP() << disk.Refusal();
    fs::path database = disk.Folder() / "server.sqlite";
    RunServerOnce(database, "Stored");
    ASSERT_TRUE(disk.SetReadOnly(true)) << "cannot make the tmpfs read-only";
    Running server(database);
    EXPECT_EQ(server.port, 0) << "it said it was listening";
    EXPECT_EQ(server.program.Wait(server.port != 0 ? SIGTERM : 0), 1);
    EXPECT_NE(server.program.Errors().find("read-only"), std::string::npos) << server.program.Errors();
    ASSERT_TRUE(disk.SetReadOnly(false));
    EXPECT_EQ(Column(database, kEvents), std::set<std::string>{"Stored"});
}

TEST(DiskFull, AServerStartedOnAWalThatFilledTheDiskKeepsWritingOnceSomeSpaceIsFreed) {
    SmallDisk disk(20);
    if (!disk.Refusal().empty()) GTEST_SKIP() << disk.Refusal();
    fs::path database = disk.Folder() / "server.sqlite";
    RunServerOnce(database);
    ASSERT_GT(disk.Fill("spare", 3 << 20), 0u);
    int oldRows = FillDiskWithWal(database);
    ASSERT_GT(oldRows, 0);
    std::set<std::string> acknowledged;
    {
        Running server(database);
        ASSERT_NE(server.port, 0) << "a full disk must not keep the server from starting: "
                                  << (server.program.Wait(), server.program.Errors());
        fs::remove(disk.Folder() / "spare");
        // Far more than the space freed, were the WAL to take it all again.
        int failed = 0;
        for (int i = 0; i < 12000; ++i) {
            std::string event = "New_" + std::to_string(i);
            if (server.Log(event)) acknowledged.insert(event);
            else ++failed;
        }
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(server.Stop(), 0) << server.program.Errors();
    }
    std::set<std::string> events = Column(database, kEvents);
    EXPECT_EQ(events.size(), static_cast<size_t>(oldRows) + acknowledged.size());
    for (const std::string& event : acknowledged) EXPECT_EQ(events.count(event), 1u) << event;
    EXPECT_EQ(events.count("Old_" + std::to_string(oldRows - 1)), 1u) << "the rows from before";
}

}  // namespace
}  // namespace servertest
