// The game server inside the game's own process: the default when no server address is set.
// It listens on 127.0.0.1 only, on a free port, and keeps its data in one SQLite file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zentara::server {

class Server;

struct EmbeddedServerOptions {
    std::string sqlitePath;    // database file, created if missing (its folder must exist)
    std::string requestLog;    // "" no request log (default), "-" standard error, else a file
    unsigned threads = 2;      // HTTP worker threads; one game needs few
};

class EmbeddedServer {
public:
    /// Starts the server; nullptr on failure, with the reason in `*error` when given.
    static std::unique_ptr<EmbeddedServer> Start(const EmbeddedServerOptions& options, std::string* error = nullptr);

    /// Stop().
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    /// The port it listens on.
    uint16_t Port() const { return port_; }
    /// "http://127.0.0.1:PORT": the base address for the game's server settings.
    std::string BaseUrl() const;

    /// Finishes the writes in progress, closes the connections and the database. Safe to call twice.
    void Stop();

private:
    explicit EmbeddedServer(std::unique_ptr<Server> server);

    std::unique_ptr<Server> server_;
    uint16_t port_ = 0;
};

}  // namespace zentara::server
