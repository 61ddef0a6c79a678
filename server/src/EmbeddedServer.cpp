/*
 * Runs a Server inside the calling process, on loopback with a SQLite database. Start turns the
 * options into a ServerConfig and reports any standard exception as a null result with a message;
 * the object then owns the server until Stop or destruction.
 */
#include "zentara/server/EmbeddedServer.h"

#include "Server.h"

#include <exception>
#include <stdexcept>

namespace zentara::server {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const EmbeddedServerOptions& options, std::string* error) {
    ServerConfig config;
    config.host = "127.0.0.1";
    // Port 0 lets the system choose a free port; the constructor asks the server which one it got.
    config.port = 0;
    config.database = "sqlite:" + options.sqlitePath;
    config.logPath = options.requestLog;
    config.threads = options.threads > 0 ? options.threads : 1;
    try {
        if (options.sqlitePath.empty()) throw std::runtime_error("no database path given");
        return std::unique_ptr<EmbeddedServer>(new EmbeddedServer(std::make_unique<Server>(config)));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// The parameter is empty after the move, so the port is read through server_, which must therefore
// be initialised before port_.
EmbeddedServer::EmbeddedServer(std::unique_ptr<Server> server) : server_(std::move(server)), port_(server_->Port()) {}

EmbeddedServer::~EmbeddedServer() { Stop(); }

std::string EmbeddedServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Resetting an empty pointer does nothing, so the destructor may follow an explicit Stop. BaseUrl
// uses the stored port and still works afterwards.
void EmbeddedServer::Stop() { server_.reset(); }

}  // namespace zentara::server
