// The game server of this run: the one server.baseUrl names, or else the embedded server,
// started on 127.0.0.1 at a free port with its database in the data directory, its address
// written into server.baseUrl for the rest of the run. It stops with the game.
#pragma once

#include <memory>
#include <string>

namespace zentara::server {
class EmbeddedServer;
}

namespace zentara {

class OnlineServer {
public:
    /// Starts the embedded server unless an address is configured. When it cannot start, the
    /// address stays empty (the online screens then show their error lines) and `*problem` says why.
    static OnlineServer Start(const std::string& dataDirectory, std::string* problem);

    OnlineServer(OnlineServer&&) noexcept;
    OnlineServer& operator=(OnlineServer&&) noexcept;
    ~OnlineServer();

    /// The embedded server runs (false with a configured address or after a failed start).
    bool embedded() const { return server_ != nullptr; }

private:
    OnlineServer() = default;
    std::unique_ptr<server::EmbeddedServer> server_;
};

}  // namespace zentara
