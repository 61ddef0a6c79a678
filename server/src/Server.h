// One running game server: storage, group committer, matchmaker, endpoints and HTTP, wired
// together from a ServerConfig. Used by zentara-server's main and by the embedded form.
#pragma once

#include "ServerConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentara::server {

class Store;
class SessionPool;
class GroupCommitter;
class Matchmaker;
class CountryLocator;
class Endpoints;
class HttpServer;
class RequestLog;
class Metrics;
class MetricsServer;
class WebRoot;

class Server {
public:
    /// Opens the database (creating or migrating its schema) and starts listening. Throws
    /// std::runtime_error (StoreError for the database) with a message fit for the user.
    explicit Server(const ServerConfig& config);
    /// Stop(), then closes the database.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    uint16_t Port() const;
    /// The port of the Prometheus endpoint; 0 when there is none.
    uint16_t MetricsPort() const;
    /// What it has counted so far.
    const Metrics& Counts() const { return *metrics_; }
    /// The connection limit in force on the game port.
    unsigned ConnectionLimit() const;
    /// HTTP worker threads, and the CPUs set apart for the threads that commit and sync writes
    /// (0: none, every thread may run anywhere).
    unsigned HttpThreads() const { return httpThreads_; }
    unsigned StorageCpus() const { return storageCpus_; }
    /// The database in use, without credentials.
    std::string DatabaseDescription() const;
    /// Stops taking requests once the writes in progress are committed and answered.
    void Stop();

private:
    std::string ExtraMetrics() const;

    std::unique_ptr<Metrics> metrics_;
    std::unique_ptr<RequestLog> log_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<SessionPool> readers_;
    std::unique_ptr<GroupCommitter> committer_;
    std::unique_ptr<Matchmaker> matchmaker_;
    std::unique_ptr<CountryLocator> locator_;
    std::unique_ptr<Endpoints> endpoints_;
    std::unique_ptr<WebRoot> web_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<MetricsServer> metricsServer_;
    unsigned httpThreads_ = 0;
    unsigned storageCpus_ = 0;
};

}  // namespace zentara::server
