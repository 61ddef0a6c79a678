/*
 * Runs a real HTTP server inside the test process, on a loopback port that the kernel picks.
 * libmicrohttpd calls OnRequest several times per request: once to set up its context, then with
 * pieces of the body, and last to decode the form, ask the handler and answer. The recorded
 * requests, the stop flag and the held sockets share one mutex and one condition variable, as
 * connection threads write what the test's thread reads. The destructor raises the stop flag
 * before it stops the daemon, so that delayed and silent replies let go of their threads.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace zentara::testing {
namespace {

struct Connection {
    ReceivedRequest request;
};

// A long value can arrive in pieces, with `off` telling where the piece starts: "ab" at 0 and "cd"
// at 2 become one pair holding "abcd". A repeated key starts again at 0 and so gets a pair of its
// own.
MHD_Result CollectField(void* cls, MHD_ValueKind, const char* key, const char*, const char*, const char*,
                        const char* data, uint64_t off, size_t size) {
    auto& form = static_cast<ReceivedRequest*>(cls)->form;
    if (off > 0 && !form.empty() && form.back().first == key) form.back().second.append(data, size);
    else form.emplace_back(key, std::string(data, size));
    return MHD_YES;
}

void DecodeForm(MHD_Connection* connection, ReceivedRequest& request) {
    // A prefix match, so a type followed by "; charset=utf-8" still counts as a form. For other
    // types `form` stays empty and the text is found in `body`.
    if (request.contentType.rfind(MHD_HTTP_POST_ENCODING_FORM_URLENCODED, 0) != 0) return;
    MHD_PostProcessor* pp = MHD_create_post_processor(connection, 4096, CollectField, &request);
    if (!pp) return;
    MHD_post_process(pp, request.body.data(), request.body.size());
    MHD_destroy_post_processor(pp);
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** context) {
    auto* server = static_cast<TestHttpServer*>(cls);
    // The first call comes before the body. The context set here carries the request through the
    // later calls, until OnCompleted deletes it.
    if (!*context) {
        auto* c = new Connection;
        c->request.method = method;
        c->request.path = url;
        const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
        c->request.contentType = type ? type : "";
        *context = c;
        return MHD_YES;
    }
    auto* c = static_cast<Connection*>(*context);
    if (*uploadSize > 0) {
        // Setting the size to 0 tells the library that the whole piece was consumed. A later call
        // with size 0 then means the body is complete.
        c->request.body.append(uploadData, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    DecodeForm(connection, c->request);
    const Reply reply = server->Handle(c->request);
    if (reply.silent) {
        // Recorded before the hold, so a test can wait for the request while its client is still
        // waiting for an answer.
        server->Record(c->request);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info) server->HoldUntilClientLeaves(info->connect_fd);
        return MHD_NO;  // closes the connection without a word
    }
    server->SleepUnlessStopping(reply.delayMs);
    // The body is copied because `reply` is gone when this function returns, while the library may
    // still be sending.
    MHD_Response* response =
        MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    // This gives up our own reference; a queued response keeps one until it is sent.
    MHD_destroy_response(response);
    // Recorded once the reply is queued, so a request with a delay is not counted while the delay
    // runs.
    server->Record(c->request);
    return queued;
}

void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Connection*>(*context);
    *context = nullptr;
}

}  // namespace

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    daemon_ = MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG, 0,
                               nullptr, nullptr, &OnRequest, this, MHD_OPTION_SOCK_ADDR, &address,
                               MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, nullptr, MHD_OPTION_END);
    if (!daemon_) throw std::runtime_error("the test HTTP server did not start");
    port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
}

TestHttpServer::~TestHttpServer() {
    {
        // The flag changes under the mutex so that a thread about to sleep cannot miss the
        // wake-up. Stopping the daemon waits for the connection threads, which still use the
        // members.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    MHD_stop_daemon(daemon_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t TestHttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool TestHttpServer::WaitForRequests(std::size_t count, double seconds) const {
    std::unique_lock lock(mutex_);
    // False when the time runs out first. Requests recorded before the call count too, so a test
    // may send first and wait afterwards.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return requests_.size() >= count; });
}

Reply TestHttpServer::Handle(const ReceivedRequest& request) { return handler_ ? handler_(request) : Reply{}; }

void TestHttpServer::Record(ReceivedRequest request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    changed_.notify_all();
}

void TestHttpServer::SleepUnlessStopping(int ms) {
    if (ms <= 0) return;
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, so other connections go on meanwhile.
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

namespace {

// The client has sent its whole request; what comes next on the socket is its hang-up. The
// kernel knows at once, whether or not the thread holding the socket has woken up yet.
bool ClientLeft(int socket, int waitMs) {
    pollfd watch{socket, POLLIN | POLLRDHUP, 0};
    if (poll(&watch, 1, waitMs) < 0) return true;
    if (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
    char byte;
    // Readable with nothing to read means the client closed its end. The peek leaves any real
    // bytes in place for the library.
    return (watch.revents & POLLIN) && recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

void TestHttpServer::HoldUntilClientLeaves(int socket) {
    {
        std::lock_guard lock(mutex_);
        held_.push_back(socket);
        // Sockets whose client has hung up may still be listed until their own thread wakes. With
        // two held, one of them abandoned, a third arrival makes 2 open, not 3.
        const auto open = std::count_if(held_.begin(), held_.end(), [](int s) { return !ClientLeft(s, 0); });
        mostHeld_ = std::max(mostHeld_, static_cast<int>(open));
    }
    for (;;) {
        {
            // Locked just to read the flag: the wait of up to 20 ms below runs without the mutex,
            // and a stop is noticed after it at the latest.
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        if (ClientLeft(socket, 20)) break;
    }
    {
        std::lock_guard lock(mutex_);
        std::erase(held_, socket);
    }
    changed_.notify_all();
}

int TestHttpServer::heldOpen() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(held_.begin(), held_.end(), [](int s) { return !ClientLeft(s, 0); }));
}

int TestHttpServer::mostHeldOpen() const {
    std::lock_guard lock(mutex_);
    return mostHeld_;
}

ClosedPort::ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    // Binding to port 0 let the kernel choose; this asks which port it was, in network byte order.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() { close(fd_); }

}  // namespace zentara::testing
