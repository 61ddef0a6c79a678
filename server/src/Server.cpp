#include "Server.h"

#include "Country.h"
#include "Endpoints.h"
#include "GroupCommitter.h"
#include "HttpServer.h"
#include "Matchmaker.h"
#include "RequestLog.h"
#include "SessionPool.h"
#include "Store.h"

#include <algorithm>
#include <thread>

namespace zentara::server {
namespace {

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
    log_ = std::make_unique<RequestLog>(config.logPath);
    store_ = OpenStore(config.database);
    readers_ = std::make_unique<SessionPool>(*store_, store_->ReaderCount(threads));
    committer_ = std::make_unique<GroupCommitter>(OpenWriters(*store_));
    matchmaker_ = std::make_unique<Matchmaker>(*readers_, config.roster, config.recentWindow);
    endpoints_ = std::make_unique<Endpoints>(config.apps, ServerCountry(config.country), *matchmaker_);
    http_ = std::make_unique<HttpServer>(HttpOptions{config.host, config.port, threads, config.timeoutSeconds},
                                         *endpoints_, *committer_, *log_);
}

Server::~Server() {
    Stop();
    // Members go in reverse order: the committer writes what is queued before the store closes.
}

uint16_t Server::Port() const { return http_->Port(); }

std::string Server::DatabaseDescription() const { return store_->Describe(); }

void Server::Stop() {
    if (http_) http_->Stop();
}

}  // namespace zentara::server
