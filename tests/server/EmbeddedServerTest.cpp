// The library form the game starts in its own process.
#include "HttpClient.h"

#include "zentara/server/EmbeddedServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace servertest {
namespace {

using zentara::server::EmbeddedServer;

class EmbeddedServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same moment out of each other's
        // folder. Within one process the tests share the name, which works because each run ends
        // by deleting the folder.
        folder_ = std::filesystem::temp_directory_path() / ("zentara-embedded-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        options_.sqlitePath = (folder_ / "local.sqlite").string();
    }
    // Runs after the test body has returned, so the server handles declared there are already gone
    // when the database file is deleted.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    zentara::server::EmbeddedServerOptions options_;
};

TEST_F(EmbeddedServerTest, ServesOnLoopbackAtAFreePortUntilStopped) {
    std::string error;
    auto server = EmbeddedServer::Start(options_, &error);
    ASSERT_TRUE(server) << error;
    EXPECT_NE(server->Port(), 0);
    EXPECT_EQ(server->BaseUrl(), "http://127.0.0.1:" + std::to_string(server->Port()));

    HttpClient client(server->BaseUrl());
    EXPECT_EQ(client.Post(kUpdateUser, FormBody({{"_playerid", "LOCAL"}, {"_username", "Local"}, {"_profileid", "2"}})).body,
              "updatesuccess");
    EXPECT_EQ(client.Get("/json").status, 200);

    server->Stop();
    // Stopping twice is deliberate: a repeated call must do no harm.
    server->Stop();
    // Status 0 is how HttpClient shows a failed transfer: it returns before reading any response
    // code.
    EXPECT_EQ(client.Get("/json").status, 0) << "nothing listens after Stop";
    EXPECT_TRUE(std::filesystem::exists(options_.sqlitePath));
}

TEST_F(EmbeddedServerTest, KeepsItsPlayersAcrossStarts) {
    {
        // The inner block ends the first server before the second opens the same database file.
        auto first = EmbeddedServer::Start(options_);
        ASSERT_TRUE(first);
        HttpClient client(first->BaseUrl());
        ASSERT_EQ(client.Post(kUpdateUser, FormBody({{"_playerid", "OLDHAND"}, {"_username", "Old Hand"}, {"_profileid", "3"}})).body,
                  "updatesuccess");
    }
    auto second = EmbeddedServer::Start(options_);
    ASSERT_TRUE(second);
    HttpClient client(second->BaseUrl());
    // NEWHAND is never registered, so OLDHAND is the one stored player. Finding that name in the
    // reply shows that the second server read it from the file.
    std::string reply = client.Post(kGetUser, FormBody({{"_playerid", "NEWHAND"}, {"_username", "New"}, {"_profileid", "1"}})).body;
    EXPECT_NE(reply.find("\"username\":\"Old Hand\""), std::string::npos) << reply;
}

TEST_F(EmbeddedServerTest, TwoAtOnceGetTheirOwnPorts) {
    auto a = EmbeddedServer::Start(options_);
    // Only the second server gets this path, since the first was started before the change.
    options_.sqlitePath = (folder_ / "other.sqlite").string();
    auto b = EmbeddedServer::Start(options_);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->Port(), b->Port());
}

TEST_F(EmbeddedServerTest, AnUnusableDatabaseIsReportedNotThrown) {
    std::string error;
    options_.sqlitePath = "/nonexistent/folder/local.sqlite";
    EXPECT_EQ(EmbeddedServer::Start(options_, &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    options_.sqlitePath = "";
    EXPECT_EQ(EmbeddedServer::Start(options_, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace servertest
