/*
 * Gives each test a fresh database and a running server, and wraps the game's three requests.
 * SetUp creates the database, derives config_ from it and starts the server; StartServer can be
 * called again to restart with changed settings on the same data. The client is rebuilt with each
 * server because the port is new each time.
 */
#include "ServerFixture.h"

#include <chrono>

namespace servertest {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

zentara::server::ServerConfig TestServerConfig(const TestDatabase& db) {
    zentara::server::ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.threads = 2;
    config.logPath = "";
    config.database = db.Url();
    return config;
}

void ServerFixture::SetUp() {
    std::string skipReason;
    db_ = TestDatabase::Create(GetParam(), &skipReason);
    // GTEST_SKIP returns from SetUp, so server_ and client_ stay null; TearDown copes, as
    // resetting a null pointer does nothing.
    if (!db_) GTEST_SKIP() << skipReason;
    config_ = TestServerConfig(*db_);
    StartServer();
}

void ServerFixture::TearDown() {
    StopServer();
    db_.reset();
}

void ServerFixture::StartServer(const std::function<void(zentara::server::ServerConfig&)>& adjust) {
    StopServer();
    // Changes config_ itself, so an adjustment also holds for later restarts within the test.
    if (adjust) adjust(config_);
    server_ = std::make_unique<zentara::server::Server>(config_);
    client_ = std::make_unique<HttpClient>("http://127.0.0.1:" + std::to_string(server_->Port()));
}

void ServerFixture::StopServer() {
    client_.reset();
    server_.reset();
}

std::string ServerFixture::Register(const std::string& id, const std::string& name, const std::string& profileId) {
    return Post(kUpdateUser, {{"_playerid", id}, {"_username", name}, {"_profileid", profileId}}).body;
}

std::string ServerFixture::AskOpponent(const std::string& id) {
    return Post(kGetUser, {{"_playerid", id}, {"_username", "Asker"}, {"_profileid", "-1"}}).body;
}

HttpReply ServerFixture::LogEvent(const std::string& playerId, const std::string& event) {
    return Post(kAnalytics, {{"_tablename", "Zentara"},
                             {"_tablename2", "ZentaraPlayers"},
                             {"_playerid", playerId},
                             {"_username", playerId},
                             {"_event", event}});
}

}  // namespace servertest
