// A game server started in-process for one test, on 127.0.0.1 and a free port, against a fresh
// database of the backend the test is instantiated for.
#pragma once

#include "HttpClient.h"
#include "TestDatabase.h"

#include "Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace servertest {

class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    /// (Re)starts the server with `config_`, changed first by `adjust` when given.
    void StartServer(const std::function<void(zentara::server::ServerConfig&)>& adjust = {});
    void StopServer();

    HttpReply Post(std::string_view path, const Fields& fields) { return client_->Post(path, FormBody(fields)); }
    HttpReply PostRaw(std::string_view path, std::string_view body) { return client_->Post(path, body); }
    /// updateuser.php with the three fields in the game's order; returns the reply body.
    std::string Register(const std::string& id, const std::string& name, const std::string& profileId = "-1");
    /// getuser.php for `id`; returns the reply body.
    std::string AskOpponent(const std::string& id);
    /// analytics.php with the game's table names.
    HttpReply LogEvent(const std::string& playerId, const std::string& event);

    std::unique_ptr<TestDatabase> db_;
    zentara::server::ServerConfig config_;
    std::unique_ptr<zentara::server::Server> server_;
    std::unique_ptr<HttpClient> client_;
};

/// Milliseconds since 1970 UTC, as the server stores times.
int64_t NowMs();

/// A server config for tests: 127.0.0.1 on a free port, two threads, no request log, on `db`.
zentara::server::ServerConfig TestServerConfig(const TestDatabase& db);

}  // namespace servertest

// Runs a suite of ServerFixture tests once per backend: Backends/Suite.Case/Sqlite and /Postgres.
#define ZENTARA_ON_BOTH_BACKENDS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                               \
                             ::testing::Values(::servertest::Backend::Sqlite, ::servertest::Backend::Postgres), \
                             [](const auto& info) { return ::servertest::BackendName(info.param); })
