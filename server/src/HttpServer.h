// The HTTP side: libmicrohttpd in its epoll thread-pool mode. Form bodies are decoded as they
// arrive (16 KiB at most); a request whose reply waits for a write is suspended until the group
// committer has committed that write, so no worker thread sits blocked on the database.
// Connections are limited by the process's file limit rather than the library's select()-sized
// default, per client address, and by a whole-request deadline, so that clients holding
// connections open cannot shut others out.
#pragma once

#include "Endpoints.h"
#include "GroupCommitter.h"
#include "IpAddress.h"
#include "Metrics.h"
#include "RequestDeadlines.h"
#include "RequestLog.h"
#include "WebRoot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MHD_Connection;
struct MHD_Daemon;

namespace zentara::server {

constexpr size_t kMaxBodyBytes = 16 * 1024;

struct HttpOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    unsigned threads = 1;
    unsigned timeoutSeconds = 10;          // a connection silent this long is closed
    unsigned requestDeadlineSeconds = 10;  // a request must arrive whole this soon
    unsigned connectionLimit = 0;          // 0: as many as the file limit leaves room for
    unsigned perAddressLimit = 128;        // connections from one client address; 0: no limit
    const WebRoot* web = nullptr;          // GET of any other path serves a file from here
    std::string tlsCertificate;            // PEM; both set: HTTPS only
    std::string tlsKey;
    std::vector<IpRange> trustedProxies;   // peers whose X-Forwarded-For names the client
};

/// How many connections the soft file limit leaves room for, beside the files and database
/// connections the server needs itself.
unsigned ConnectionsTheFileLimitAllows();
/// Raises the soft file limit to the hard one (for the server program, not a host process).
void RaiseFileLimit();

class HttpServer {
public:
    /// Starts listening. Throws std::runtime_error when the address cannot be used.
    HttpServer(const HttpOptions& options, Endpoints& endpoints, GroupCommitter& committer, RequestLog& log,
               Metrics& metrics);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The port listened on (the one picked when 0 was asked for).
    uint16_t Port() const { return port_; }
    /// The connection limit in force.
    unsigned ConnectionLimit() const { return connectionLimit_; }
    /// Connections shut for missing the request deadline so far.
    uint64_t DeadlinesMissed() const { return deadlines_->Expired(); }

    /// Refuses new writes (503), lets the requests whose writes are being committed get their
    /// replies, then stops listening and closes every connection. Safe to call twice.
    void Stop();

    struct Exchange;  // one request in progress

    // libmicrohttpd's callbacks.
    bool OnRequest(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
                  size_t* uploadSize, void** context);
    void OnCompleted(void** context);
    void OnConnection(MHD_Connection* connection, void** socketContext, bool opened);

private:
    bool Respond(Exchange& exchange, const Reply& reply);
    bool FinishBody(Exchange& exchange);
    bool RespondFile(Exchange& exchange, const char* url);
    IpAddress ClientOf(MHD_Connection* connection) const;

    Endpoints& endpoints_;
    GroupCommitter& committer_;
    RequestLog& log_;
    Metrics& metrics_;
    const WebRoot* web_;
    std::string tlsCertificate_, tlsKey_;  // kept for as long as the daemon runs
    std::unique_ptr<RequestDeadlines> deadlines_;
    std::vector<IpRange> trustedProxies_;
    MHD_Daemon* daemon_ = nullptr;
    uint16_t port_ = 0;
    unsigned connectionLimit_ = 0;
    std::atomic<int> awaitingWrites_{0};  // requests whose write was handed to the committer
    std::atomic<bool> stopping_{false};   // Stop has begun: writes are refused
};

}  // namespace zentara::server
