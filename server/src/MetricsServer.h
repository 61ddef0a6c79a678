// The Prometheus endpoint (GET /metrics) on a listener of its own, apart from the game's port,
// so that opening the game port to the world never opens this one with it.
#pragma once

#include "Metrics.h"

#include <cstdint>
#include <string>

struct MHD_Daemon;

namespace zentara::server {

class MetricsServer {
public:
    /// Starts listening on `host`:`port` (0: a free port). Throws std::runtime_error.
    MetricsServer(const std::string& host, uint16_t port, const Metrics& metrics);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    uint16_t Port() const { return port_; }

    /// Answers one request (libmicrohttpd's callback).
    bool Answer(void* connection, const char* url, const char* method);

private:
    const Metrics& metrics_;
    MHD_Daemon* daemon_ = nullptr;
    uint16_t port_ = 0;
};

}  // namespace zentara::server
