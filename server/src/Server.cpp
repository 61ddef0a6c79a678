#include "Server.h"

#include "Country.h"
#include "Endpoints.h"
#include "GroupCommitter.h"
#include "HttpServer.h"
#include "Matchmaker.h"
#include "Metrics.h"
#include "MetricsServer.h"
#include "RequestLog.h"
#include "SessionPool.h"
#include "Store.h"

#include <algorithm>
#include <thread>

namespace zentara::server {
namespace {

constexpr size_t kMaxGroup = 256;

std::vector<std::unique_ptr<StoreSession>> OpenWriters(Store& store) {
    std::vector<std::unique_ptr<StoreSession>> writers;
    for (unsigned i = 0; i < store.WriterCount(); ++i) writers.push_back(store.OpenSession());
    return writers;
}

}  // namespace

unsigned WorkerThreads(const ServerConfig& config) {
    if (config.threads > 0) return config.threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

Server::Server(const ServerConfig& config) {
    unsigned threads = WorkerThreads(config);
    metrics_ = std::make_unique<Metrics>();
    log_ = std::make_unique<RequestLog>(config.logPath);
    store_ = OpenStore(config.database);
    readers_ = std::make_unique<SessionPool>(*store_, store_->ReaderCount(threads));
    committer_ = std::make_unique<GroupCommitter>(OpenWriters(*store_), kMaxGroup, metrics_.get());
    matchmaker_ = std::make_unique<Matchmaker>(*readers_, config.roster, config.recentWindow);
    endpoints_ = std::make_unique<Endpoints>(config.apps, ServerCountry(config.country), *matchmaker_,
                                             [metrics = metrics_.get()] { metrics->CountDatabaseFailure(DatabaseFailure::Query); });
    HttpOptions http{config.host, config.port, threads, config.timeoutSeconds, config.requestDeadlineSeconds,
                     config.connectionLimit, config.perAddressLimit};
    http_ = std::make_unique<HttpServer>(http, *endpoints_, *committer_, *log_, *metrics_);
    metrics_->SetExtraText([this] { return ExtraMetrics(); });
    if (!config.metricsHost.empty())
        metricsServer_ = std::make_unique<MetricsServer>(config.metricsHost, config.metricsPort, *metrics_);
}

std::string Server::ExtraMetrics() const {
    std::string text = "# HELP zentara_request_deadlines_missed_total Connections shut for not sending a whole request in time.\n"
                       "# TYPE zentara_request_deadlines_missed_total counter\n"
                       "zentara_request_deadlines_missed_total " + std::to_string(http_->DeadlinesMissed()) + "\n"
                       "# HELP zentara_connection_limit Connections the game port accepts at once.\n"
                       "# TYPE zentara_connection_limit gauge\n"
                       "zentara_connection_limit " + std::to_string(http_->ConnectionLimit()) + "\n";
    return text + store_->MetricsText();
}

Server::~Server() {
    Stop();
    // Members go in reverse order: the committer writes what is queued before the store closes.
}

uint16_t Server::Port() const { return http_->Port(); }

uint16_t Server::MetricsPort() const { return metricsServer_ ? metricsServer_->Port() : 0; }

unsigned Server::ConnectionLimit() const { return http_->ConnectionLimit(); }

std::string Server::DatabaseDescription() const { return store_->Describe(); }

void Server::Stop() {
    metricsServer_.reset();
    if (http_) http_->Stop();
}

}  // namespace zentara::server
