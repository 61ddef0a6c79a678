#include "HttpServer.h"

#include "FormDecoder.h"
#include "ProblemLog.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zentara::server {

struct HttpServer::Exchange {
    MHD_Connection* connection = nullptr;
    Route route = Route::NotFound;
    std::string method;
    std::string unknownPath;  // log form of a path we do not serve
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    RequestDeadlines::Watch* watch = nullptr;
    std::optional<FormDecoder> form;  // for the routes that take a form
    bool urlEncoded = false;          // else the body is read and dropped, and the form is malformed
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

void OnConnectionChange(void* server, MHD_Connection* connection, void** socketContext,
                        MHD_ConnectionNotificationCode change) {
    static_cast<HttpServer*>(server)->OnConnection(connection, socketContext, change == MHD_CONNECTION_NOTIFY_STARTED);
}

bool IsUrlEncoded(MHD_Connection* connection) {
    constexpr std::string_view kUrlEncoded = "application/x-www-form-urlencoded";
    const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
    if (!type) return false;
    return strncasecmp(type, kUrlEncoded.data(), kUrlEncoded.size()) == 0 &&
           (type[kUrlEncoded.size()] == '\0' || type[kUrlEncoded.size()] == ';');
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

const Reply& Stopping() {
    static const Reply reply{503, "server stopping", false};
    return reply;
}

// Every X-Forwarded-For header of the request, in order, joined with commas: a proxy may add a
// header of its own rather than extend the one the client sent.
std::string ForwardedFor(MHD_Connection* connection) {
    std::string joined;
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* out, MHD_ValueKind, const char* key, const char* value) {
            if (key && value && strcasecmp(key, "X-Forwarded-For") == 0) {
                auto& text = *static_cast<std::string*>(out);
                if (!text.empty()) text += ',';
                text += value;
            }
            return MHD_YES;
        },
        &joined);
    return joined;
}

// Files the server keeps open beside its connections: database connections, logs, epoll and
// listening sockets, with room to spare.
constexpr rlim_t kFilesKeptBack = 256;

}  // namespace

unsigned ConnectionsTheFileLimitAllows() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 65536;
    rlim_t room = files.rlim_cur > 2 * kFilesKeptBack ? files.rlim_cur - kFilesKeptBack : files.rlim_cur / 2;
    return static_cast<unsigned>(std::clamp<rlim_t>(room, 16, 1u << 20));
}

void RaiseFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

HttpServer::HttpServer(const HttpOptions& options, Endpoints& endpoints, GroupCommitter& committer, RequestLog& log,
                       Metrics& metrics)
    : endpoints_(endpoints),
      committer_(committer),
      log_(log),
      metrics_(metrics),
      web_(options.web),
      tlsCertificate_(options.tlsCertificate),
      tlsKey_(options.tlsKey),
      deadlines_(std::make_unique<RequestDeadlines>(std::chrono::seconds(options.requestDeadlineSeconds))),
      trustedProxies_(options.trustedProxies) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options.port);
    if (inet_pton(AF_INET, options.host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + options.host);

    // epoll has no select()-sized limit: the files the process may open are the limit.
    connectionLimit_ = options.connectionLimit > 0 ? options.connectionLimit : ConnectionsTheFileLimitAllows();
    std::vector<MHD_OptionItem> items = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&OnLibraryMessage), nullptr},  // must come first
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(options.timeoutSeconds), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(connectionLimit_), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(options.perAddressLimit), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, 4096, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompletedRequest), this},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&OnConnectionChange), this},
    };
    if (options.threads > 1)
        items.push_back({MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(options.threads), nullptr});
    items.push_back({MHD_OPTION_END, 0, nullptr});

    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (!tlsCertificate_.empty() && !tlsKey_.empty()) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES)
            throw std::runtime_error("this libmicrohttpd was built without TLS");
        flags |= MHD_USE_TLS;
        items.insert(items.end() - 1, {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(tlsCertificate_.c_str())});
        items.insert(items.end() - 1, {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(tlsKey_.c_str())});
    }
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
    // From here a write is refused rather than taken, and a request whose write is with the
    // committer gets its reply sent before the connections close (libmicrohttpd must not stop with
    // connections suspended). The listener is not quiesced first: with a pool of epoll threads
    // libmicrohttpd 0.9.75 can race its own worker taking the listener out of the epoll set and
    // abort the process.
    stopping_ = true;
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
        if (const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT))
            exchange->watch = static_cast<RequestDeadlines::Watch*>(info->socket_context);
        if (exchange->route == Route::NotFound) exchange->unknownPath = LogSafe(url);
        if (TakesForm(exchange->route)) {
            if (AnnouncesTooLarge(connection)) return Respond(*exchange, TooLarge());
            exchange->form.emplace();
            exchange->urlEncoded = IsUrlEncoded(connection);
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
        if (exchange->form && exchange->urlEncoded && exchange->bodyBytes <= kMaxBodyBytes) {
            exchange->form->Feed(std::string_view(uploadData, *uploadSize));
            metrics_.CountBodyBytes(*uploadSize);
        }
        *uploadSize = 0;
        return true;
    }
    if (exchange->route == Route::NotFound && web_ && (exchange->method == "GET" || exchange->method == "HEAD"))
        return RespondFile(*exchange, url);
    if (!exchange->form)
        return Respond(*exchange, std::get<Reply>(endpoints_.Handle(exchange->route, std::nullopt, ClientOf(connection))));
    if (exchange->bodyBytes > kMaxBodyBytes) return Respond(*exchange, TooLarge());
    return FinishBody(*exchange);
}

bool HttpServer::FinishBody(Exchange& exchange) {
    std::optional<FormFields> fields = exchange.urlEncoded ? exchange.form->Finish() : std::nullopt;
    Answer answer = endpoints_.Handle(exchange.route, fields, IpAddress{});  // forms never ask who calls
    if (auto* reply = std::get_if<Reply>(&answer)) return Respond(exchange, *reply);

    auto& deferred = std::get<DeferredWrite>(answer);
    exchange.onCommitted = std::move(deferred.committed);
    exchange.onFailed = std::move(deferred.failed);
    // Counted before the stop is checked, so Stop either sees this write or this sees the stop.
    ++awaitingWrites_;
    if (stopping_) {
        --awaitingWrites_;
        return Respond(exchange, Stopping());
    }
    exchange.suspended = true;
    exchange.awaitsWrite = true;
    metrics_.RequestsAwaitingWrites(1);
    if (exchange.watch) RequestDeadlines::Received(exchange.watch);  // it is ours to answer now
    // Suspended before the write is handed over, so the writer can never resume it too early.
    MHD_suspend_connection(exchange.connection);
    committer_.Submit(std::move(deferred.write), [&exchange](bool committed) {
        exchange.committed = committed;
        MHD_resume_connection(exchange.connection);
    });
    return true;
}

IpAddress HttpServer::ClientOf(MHD_Connection* connection) const {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    IpAddress peer = IpAddress::From(info ? info->client_addr : nullptr).value_or(IpAddress{});
    if (trustedProxies_.empty()) return peer;
    return ClientAddress(peer, ForwardedFor(connection), trustedProxies_);
}

bool HttpServer::Respond(Exchange& exchange, const Reply& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            reply.json ? "application/json" : "text/plain; charset=utf-8");
    // Counted before the reply can leave, so a client that has its reply finds it counted.
    metrics_.CountRequest(exchange.route, reply.status, SecondsSince(exchange.started));
    bool queued = MHD_queue_response(exchange.connection, reply.status, response) == MHD_YES;
    MHD_destroy_response(response);
    if (queued) exchange.status = reply.status;
    // Replies are small enough to leave at once: from here the clock runs for the next request.
    if (exchange.watch) deadlines_->Answered(exchange.watch);
    return queued;
}

bool HttpServer::RespondFile(Exchange& exchange, const char* url) {
    auto header = [&](const char* name) {
        const char* value = MHD_lookup_connection_value(exchange.connection, MHD_HEADER_KIND, name);
        return std::string_view(value ? value : "");
    };
    WebFile file = web_->Find(url, header(MHD_HTTP_HEADER_ACCEPT_ENCODING), header(MHD_HTTP_HEADER_IF_NONE_MATCH));
    if (file.status == 404) return Respond(exchange, Reply{404, "not found", false});
    MHD_Response* response = nullptr;
    if (file.status == 200) {
        int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Respond(exchange, Reply{404, "not found", false});
        response = MHD_create_response_from_fd64(file.size, fd);
        if (!response) {
            close(fd);
            return false;
        }
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, file.contentType.c_str());
        if (!file.contentEncoding.empty())
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_ENCODING, file.contentEncoding.c_str());
    } else {
        response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        if (!response) return false;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, file.cacheControl.c_str());
    MHD_add_response_header(response, MHD_HTTP_HEADER_ETAG, file.etag.c_str());
    MHD_add_response_header(response, MHD_HTTP_HEADER_VARY, MHD_HTTP_HEADER_ACCEPT_ENCODING);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    metrics_.CountRequest(exchange.route, file.status, SecondsSince(exchange.started));
    bool queued = MHD_queue_response(exchange.connection, file.status, response) == MHD_YES;
    MHD_destroy_response(response);
    if (queued) exchange.status = file.status;
    if (exchange.watch) deadlines_->Answered(exchange.watch);
    return queued;
}

void HttpServer::OnConnection(MHD_Connection* connection, void** socketContext, bool opened) {
    if (opened) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (!info) return;
        *socketContext = deadlines_->Opened(info->connect_fd);
        metrics_.ConnectionOpened();
    } else if (*socketContext) {
        deadlines_->Closed(static_cast<RequestDeadlines::Watch*>(*socketContext));
        *socketContext = nullptr;
        metrics_.ConnectionClosed();
    }
}

void HttpServer::OnCompleted(void** context) {
    auto* exchange = static_cast<Exchange*>(*context);
    if (!exchange) return;
    *context = nullptr;
    if (exchange->awaitsWrite) {
        --awaitingWrites_;
        metrics_.RequestsAwaitingWrites(-1);
    }
    double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exchange->started).count();
    std::string_view path = exchange->route == Route::NotFound ? std::string_view(exchange->unknownPath)
                                                               : RoutePath(exchange->route);
    log_.Record(exchange->method, path, exchange->status, milliseconds);
    if (exchange->status == 0) metrics_.CountRequest(exchange->route, 0, milliseconds / 1000);  // never answered
    delete exchange;
}

}  // namespace zentara::server
