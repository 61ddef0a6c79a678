// The HTTP side: libmicrohttpd in its epoll thread-pool mode. Form bodies are decoded as they
// arrive (16 KiB at most); a request whose reply waits for a write is suspended until the group
// committer has committed that write, so no worker thread sits blocked on the database.
#pragma once

#include "Endpoints.h"
#include "GroupCommitter.h"
#include "RequestLog.h"

#include <atomic>
#include <cstdint>
#include <string>

struct MHD_Connection;
struct MHD_Daemon;

namespace zentara::server {

constexpr size_t kMaxBodyBytes = 16 * 1024;

struct HttpOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    unsigned threads = 1;
    unsigned timeoutSeconds = 10;
};

class HttpServer {
public:
    /// Starts listening. Throws std::runtime_error when the address cannot be used.
    HttpServer(const HttpOptions& options, Endpoints& endpoints, GroupCommitter& committer, RequestLog& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The port listened on (the one picked when 0 was asked for).
    uint16_t Port() const { return port_; }

    /// Stops accepting, lets the requests whose writes are being committed get their replies,
    /// then closes every connection. Safe to call twice.
    void Stop();

    struct Exchange;  // one request in progress

    // libmicrohttpd's callbacks.
    bool OnRequest(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
                  size_t* uploadSize, void** context);
    void OnCompleted(void** context);

private:
    bool Respond(Exchange& exchange, const Reply& reply);
    bool FinishBody(Exchange& exchange);

    Endpoints& endpoints_;
    GroupCommitter& committer_;
    RequestLog& log_;
    MHD_Daemon* daemon_ = nullptr;
    uint16_t port_ = 0;
    std::atomic<int> awaitingWrites_{0};  // requests whose write was handed to the committer
};

}  // namespace zentara::server
