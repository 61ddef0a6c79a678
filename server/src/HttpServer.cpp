#include "HttpServer.h"

#include "FormDecoder.h"
#include "ProblemLog.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zentara::server {

struct HttpServer::Exchange {
    MHD_Connection* connection = nullptr;
    Route route = Route::NotFound;
    std::string method;
    std::string unknownPath;  // log form of a path we do not serve
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::unique_ptr<FormDecoder> form;
    size_t bodyBytes = 0;
    unsigned status = 0;  // of the reply queued; 0 while there is none
    bool awaitsWrite = false;  // from handing its write over until the request is done with
    // While the connection waits for its write. Written by a writer thread before it resumes the
    // connection, read by the connection's thread after: libmicrohttpd's resume orders the two.
    bool suspended = false;
    bool committed = false;
    Reply onCommitted, onFailed;
};

namespace {

MHD_Result OnAccess(void* server, MHD_Connection* connection, const char* url, const char* method, const char*,
                    const char* uploadData, size_t* uploadSize, void** context) {
    return static_cast<HttpServer*>(server)->OnRequest(connection, url, method, uploadData, uploadSize, context)
               ? MHD_YES
               : MHD_NO;
}

void OnCompletedRequest(void* server, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    static_cast<HttpServer*>(server)->OnCompleted(context);
}

void OnLibraryMessage(void*, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string message = text;
    while (!message.empty() && message.back() == '\n') message.pop_back();
    LogProblem("http: " + message);
}

// A body announced as too large is refused before any of it is read.
bool AnnouncesTooLarge(MHD_Connection* connection) {
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!length) return false;
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(length, &end, 10);
    return end != length && bytes > kMaxBodyBytes;
}

constexpr size_t kMaxDroppedBytes = 1024 * 1024;

const Reply& TooLarge() {
    static const Reply reply{413, "request body too large", false};
    return reply;
}

}  // namespace

HttpServer::HttpServer(const HttpOptions& options, Endpoints& endpoints, GroupCommitter& committer, RequestLog& log)
    : endpoints_(endpoints), committer_(committer), log_(log) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options.port);
    if (inet_pton(AF_INET, options.host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + options.host);

    std::vector<MHD_OptionItem> items = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&OnLibraryMessage), nullptr},  // must come first
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(options.timeoutSeconds), nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompletedRequest), this},
    };
    if (options.threads > 1)
        items.push_back({MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(options.threads), nullptr});
    items.push_back({MHD_OPTION_END, 0, nullptr});

    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    daemon_ = MHD_start_daemon(flags, options.port, nullptr, nullptr, &OnAccess, this, MHD_OPTION_ARRAY,
                               items.data(), MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options.port;
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
    if (!daemon_) return;
    MHD_socket listener = MHD_quiesce_daemon(daemon_);
    if (listener != MHD_INVALID_SOCKET) close(listener);
    // A request whose write is with the committer gets its reply sent before the connections
    // close (libmicrohttpd must not stop with connections suspended anyway).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (awaitingWrites_.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

bool HttpServer::OnRequest(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
                           size_t* uploadSize, void** context) {
    auto* exchange = static_cast<Exchange*>(*context);
    if (!exchange) {
        exchange = new Exchange;
        *context = exchange;
        exchange->connection = connection;
        exchange->method = method;
        exchange->route = RouteFor(method, url);
        if (exchange->route == Route::NotFound) exchange->unknownPath = LogSafe(url);
        if (TakesForm(exchange->route)) {
            if (AnnouncesTooLarge(connection)) return Respond(*exchange, TooLarge());
            exchange->form = std::make_unique<FormDecoder>(connection);
        }
        // Replying only once the request is read keeps the connection alive for the next one.
        return true;
    }
    if (exchange->suspended) {  // resumed by the committer
        exchange->suspended = false;
        return Respond(*exchange, exchange->committed ? exchange->onCommitted : exchange->onFailed);
    }
    if (*uploadSize > 0) {
        exchange->bodyBytes += *uploadSize;
        // libmicrohttpd cannot reply before the body is read: an oversized body without a length
        // is read and dropped up to a point, then the connection is closed.
        if (exchange->bodyBytes > kMaxDroppedBytes) return false;
        if (exchange->form && exchange->bodyBytes <= kMaxBodyBytes) exchange->form->Feed(uploadData, *uploadSize);
        *uploadSize = 0;
        return true;
    }
    if (!exchange->form) return Respond(*exchange, std::get<Reply>(endpoints_.Handle(exchange->route, std::nullopt)));
    if (exchange->bodyBytes > kMaxBodyBytes) return Respond(*exchange, TooLarge());
    return FinishBody(*exchange);
}

bool HttpServer::FinishBody(Exchange& exchange) {
    Answer answer = endpoints_.Handle(exchange.route, exchange.form->Finish());
    if (auto* reply = std::get_if<Reply>(&answer)) return Respond(exchange, *reply);

    auto& deferred = std::get<DeferredWrite>(answer);
    exchange.onCommitted = std::move(deferred.committed);
    exchange.onFailed = std::move(deferred.failed);
    exchange.suspended = true;
    exchange.awaitsWrite = true;
    ++awaitingWrites_;
    // Suspended before the write is handed over, so the writer can never resume it too early.
    MHD_suspend_connection(exchange.connection);
    committer_.Submit(std::move(deferred.write), [&exchange](bool committed) {
        exchange.committed = committed;
        MHD_resume_connection(exchange.connection);
    });
    return true;
}

bool HttpServer::Respond(Exchange& exchange, const Reply& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            reply.json ? "application/json" : "text/plain; charset=utf-8");
    bool queued = MHD_queue_response(exchange.connection, reply.status, response) == MHD_YES;
    MHD_destroy_response(response);
    if (queued) exchange.status = reply.status;
    return queued;
}

void HttpServer::OnCompleted(void** context) {
    auto* exchange = static_cast<Exchange*>(*context);
    if (!exchange) return;
    *context = nullptr;
    if (exchange->awaitsWrite) --awaitingWrites_;
    double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exchange->started).count();
    std::string_view path = exchange->route == Route::NotFound ? std::string_view(exchange->unknownPath)
                                                               : RoutePath(exchange->route);
    log_.Record(exchange->method, path, exchange->status, milliseconds);
    delete exchange;
}

}  // namespace zentara::server
