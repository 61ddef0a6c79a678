// A small real HTTP server on 127.0.0.1 for tests (GNU libmicrohttpd, a thread per connection):
// it records every request, with URL-encoded forms decoded by libmicrohttpd's own parser, and
// answers what the test's handler says.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct MHD_Daemon;

namespace zentara::testing {

/// A port on 127.0.0.1 that refuses connections for as long as this lives: bound and never
/// listening, so no other test's server can be given the same port meanwhile.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_;
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> form;  // in the order sent
};

struct Reply {
    int status = 200;
    std::string body;
    int delayMs = 0;  // the answer waits this long (cut short when the server stops)
    std::vector<std::pair<std::string, std::string>> headers = {};  // sent besides the server's own
    /// No answer at all: the connection is held until the client closes it (or the server
    /// stops). The request counts as received when it arrives.
    bool silent = false;
};

class TestHttpServer {
public:
    using Handler = std::function<Reply(const ReceivedRequest&)>;

    explicit TestHttpServer(Handler handler = {});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path = "") const;
    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;
    /// Blocks until `count` requests have been answered or `seconds` have passed.
    bool WaitForRequests(std::size_t count, double seconds) const;
    /// Connections held for silent replies that their client has not closed yet, and the most
    /// there ever were at once.
    int heldOpen() const;
    int mostHeldOpen() const;

    // libmicrohttpd's callbacks reach these.
    Reply Handle(const ReceivedRequest& request);
    void Record(ReceivedRequest request);
    void SleepUnlessStopping(int ms);
    void HoldUntilClientLeaves(int socket);

private:
    Handler handler_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ReceivedRequest> requests_;
    bool stopping_ = false;
    std::vector<int> held_;  // sockets of silent replies still held
    int mostHeld_ = 0;
};

}  // namespace zentara::testing
