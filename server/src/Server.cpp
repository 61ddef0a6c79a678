/*
 * Builds the game server from one configuration and shuts it down again. The constructor creates
 * the parts in dependency order: store, writer and reader sessions, committer, matchmaker,
 * endpoints, then the HTTP server that uses them. CPUs are split between storage threads and the
 * rest before those threads start, and the HTTP thread count and reader pool size follow from that
 * split. Stop ends the network side, while the storage parts stay until destruction.
 */
#include "Server.h"

#include "Country.h"
#include "CountryLocator.h"
#include "CpuSets.h"
#include "Endpoints.h"
#include "GroupCommitter.h"
#include "HttpServer.h"
#include "Matchmaker.h"
#include "Metrics.h"
#include "MetricsServer.h"
#include "RequestLog.h"
#include "SessionPool.h"
#include "Store.h"
#include "WebRoot.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zentara::server {
namespace {

constexpr size_t kMaxGroup = 256;

std::vector<std::unique_ptr<StoreSession>> OpenWriters(Store& store) {
    std::vector<std::unique_ptr<StoreSession>> writers;
    for (unsigned i = 0; i < store.WriterCount(); ++i) writers.push_back(store.OpenSession());
    return writers;
}

// The storage threads that wait awake get CPUs of their own when asked, or, automatically, when
// enough are left for the HTTP threads; everything else runs on the rest.
CpuSplit StorageSplit(const std::vector<int>& allowed, int storageCpus, unsigned awakeThreads) {
    // The cast of the automatic marker is harmless, since the next line replaces that count before
    // it is used.
    auto count = static_cast<unsigned>(storageCpus);
    if (storageCpus == kAutomaticStorageCpus) count = AutomaticStorageCpus(awakeThreads, static_cast<unsigned>(allowed.size()));
    return SplitCpus(allowed, count);
}

// One per CPU the HTTP threads may use, unless the config says.
unsigned HttpThreadCount(const ServerConfig& config, const std::vector<int>& allowed, const CpuSplit& cpus) {
    if (config.threads > 0) return config.threads;
    // An empty `others` means no separate share, so all allowed CPUs count: with 8 allowed and 6
    // in `others`, 6 threads; with `others` empty, 8.
    size_t usable = cpus.others.empty() ? allowed.size() : cpus.others.size();
    return std::max<unsigned>(1, static_cast<unsigned>(usable));
}

// Checks only that a BEGIN marker occurs somewhere, not that the certificate or key parses. An
// empty file fails the same way as a missing one.
std::string ReadPemFile(const std::string& option, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || text.str().find("-----BEGIN ") == std::string::npos)
        throw std::runtime_error(option + ": cannot read a PEM file at " + path);
    return text.str();
}

}  // namespace

Server::Server(const ServerConfig& config) {
    metrics_ = std::make_unique<Metrics>();
    locator_ = std::make_unique<CountryLocator>(ServerCountry(config.country), config.geoIpFolder);
    log_ = std::make_unique<RequestLog>(config.logPath);
    store_ = OpenStore(config.database);
    // Opened before the split, which needs the sessions to work out how many threads wait awake;
    // the committer takes them over below.
    auto writers = OpenWriters(*store_);
    std::vector<int> allowed = AllowedCpus();
    CpuSplit cpus = StorageSplit(allowed, config.storageCpus, GroupCommitter::ThreadsWaitingAwake(writers));
    store_->RunBackgroundWorkOn(cpus.others);
    httpThreads_ = HttpThreadCount(config, allowed, cpus);
    storageCpus_ = static_cast<unsigned>(cpus.storage.size());
    // The store may cap the pool: PostgresStore gives 6 readers for 6 HTTP threads, but 8 for 12.
    readers_ = std::make_unique<SessionPool>(*store_, store_->ReaderCount(httpThreads_));
    {
        // The braces end this scope once the committer is built, before the scope for the other
        // threads begins.
        ThreadCpusScope storage(cpus.storage);
        committer_ = std::make_unique<GroupCommitter>(std::move(writers), kMaxGroup, metrics_.get());
    }
    ThreadCpusScope others(cpus.others);  // the HTTP and metrics threads
    matchmaker_ = std::make_unique<Matchmaker>(*readers_, config.roster, config.recentWindow);
    // Both callbacks hold raw pointers, so metrics_ and store_ must outlive endpoints_.
    endpoints_ = std::make_unique<Endpoints>(config.apps, *locator_, *matchmaker_,
                                             [metrics = metrics_.get()] { metrics->CountDatabaseFailure(DatabaseFailure::Query); },
                                             [store = store_.get()] { return store->Healthy(); });
    // Filled by position, so the order must match the fields of HttpOptions. The nullptr and the
    // two empty values are the web root, certificate and key, set below if configured.
    HttpOptions http{config.host, config.port, httpThreads_, config.timeoutSeconds, config.requestDeadlineSeconds,
                     config.connectionLimit, config.perAddressLimit, nullptr, {}, {}, config.trustedProxies};
    if (!config.webDirectory.empty()) {
        web_ = std::make_unique<WebRoot>(config.webDirectory);
        http.web = web_.get();
    }
    // One file without the other stops the start, rather than falling back to plain HTTP.
    if (!config.tlsCertificateFile.empty() || !config.tlsKeyFile.empty()) {
        if (config.tlsCertificateFile.empty() || config.tlsKeyFile.empty())
            throw std::runtime_error("HTTPS needs both --tls-cert and --tls-key");
        http.tlsCertificate = ReadPemFile("--tls-cert", config.tlsCertificateFile);
        http.tlsKey = ReadPemFile("--tls-key", config.tlsKeyFile);
    }
    http_ = std::make_unique<HttpServer>(http, *endpoints_, *committer_, *log_, *metrics_);
    // Set after http_ exists, because ExtraMetrics dereferences it, and before the metrics server
    // starts.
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

// 0 when no metrics host is configured, and again after Stop.
uint16_t Server::MetricsPort() const { return metricsServer_ ? metricsServer_->Port() : 0; }

unsigned Server::ConnectionLimit() const { return http_->ConnectionLimit(); }

std::string Server::DatabaseDescription() const { return store_->Describe(); }

// The metrics server goes first, as its extra text reads http_. After an explicit Stop the
// destructor runs this again; http_ is kept, so Port and ConnectionLimit can still be called.
void Server::Stop() {
    metricsServer_.reset();
    if (http_) http_->Stop();
}

}  // namespace zentara::server
