/*
 * Serves the metrics text over HTTP from a small daemon that runs its own polling thread. The
 * constructor binds the listener and records the port; each request then goes from OnAccess
 * through Answer, which builds the text afresh, to Send, which queues the reply. The daemon holds
 * this object's address, so the object and its Metrics must stay in place until the destructor
 * stops it.
 */
#include "MetricsServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <stdexcept>
#include <string_view>

namespace zentara::server {
namespace {

MHD_Result OnAccess(void* server, MHD_Connection* connection, const char* url, const char* method, const char*,
                    const char*, size_t*, void**) {
    return static_cast<MetricsServer*>(server)->Answer(connection, url, method) ? MHD_YES : MHD_NO;
}

bool Send(MHD_Connection* connection, unsigned status, const std::string& body, const char* type) {
    // The body is a temporary of Answer, gone before the reply may be sent, so the library takes
    // its own copy.
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    bool queued = MHD_queue_response(connection, status, response) == MHD_YES;
    // Drops this function's reference only; a queued response keeps its own until it is sent.
    MHD_destroy_response(response);
    return queued;
}

}  // namespace

MetricsServer::MetricsServer(const std::string& host, uint16_t port, const Metrics& metrics) : metrics_(metrics) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Takes dotted IPv4 only, so a name such as localhost throws.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address for the metrics: " + host);
    // One thread and poll(): a scraper or two, never the game's load.
    daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL, port, nullptr, nullptr, &OnAccess, this,
                               MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_TIMEOUT, 10u,
                               MHD_OPTION_CONNECTION_LIMIT, 16u, MHD_OPTION_END);
    if (!daemon_) throw std::runtime_error("cannot listen for the metrics on " + host + ":" + std::to_string(port));
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    // With port 0 the system picks the port, so the number has to be asked of the daemon.
    port_ = info ? info->port : port;
}

MetricsServer::~MetricsServer() { MHD_stop_daemon(daemon_); }

bool MetricsServer::Answer(void* connection, const char* url, const char* method) {
    auto* c = static_cast<MHD_Connection*>(connection);
    if (std::string_view(method) == "GET" && std::string_view(url) == "/metrics")
        return Send(c, 200, metrics_.PrometheusText(), "text/plain; version=0.0.4; charset=utf-8");
    return Send(c, 404, "not found", "text/plain; charset=utf-8");
}

}  // namespace zentara::server
