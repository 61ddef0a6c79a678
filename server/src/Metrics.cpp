/*
 * Maps each answered request onto its counter slots and writes all counters out as Prometheus
 * text. CountRequest and PrometheusText share the same arrays, indexed by route and status slot.
 * The text is built by loading one relaxed atomic after another, so a scrape taken under load is
 * not a snapshot of a single moment: a request may already be in the totals and not yet in the
 * latency histogram.
 */
#include "Metrics.h"

#include <cstdio>
#include <iterator>

namespace zentara::server {
namespace {

constexpr Route kAllRoutes[] = {Route::UpdateUser, Route::GetUser, Route::Analytics, Route::Country, Route::NotFound};
// Compares only the number of entries, and relies on NotFound being the last enumerator.
static_assert(std::size(kAllRoutes) == static_cast<size_t>(Route::NotFound) + 1, "every Route is written out");

std::string Number(double value) {
    char text[32];
    // Nine significant digits write the bucket bounds as they appear in the source: 0.00025 stays
    // "0.00025" and 5 becomes "5".
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string PathLabel(Route route) {
    std::string_view path = RoutePath(route);
    return "path=\"" + std::string(path.empty() ? "other" : path) + "\"";
}

}  // namespace

namespace prometheus {

void Header(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// Label values are written as given, without escaping, so callers must not pass quotes,
// backslashes or newlines in them.
void Line(std::string& out, const std::string& name, const std::string& labels, const std::string& value) {
    out += name;
    if (!labels.empty()) out += "{" + labels + "}";
    out += ' ' + value + '\n';
}

}  // namespace prometheus

using prometheus::Header;
using prometheus::Line;

// Defined here and not in the header, so the template can be instantiated only from this file, as
// PrometheusText does.
template <const auto& Bounds>
void Histogram<Bounds>::Write(std::string& out, const std::string& name, const std::string& labels) const {
    uint64_t cumulative = 0;
    // Runs one past the bounds to take in the overflow slot as "+Inf". Slots holding 3, 1 and 2
    // come out as 3, 4 and 6, since each Prometheus bucket includes the smaller ones.
    for (size_t i = 0; i <= Bounds.size(); ++i) {
        cumulative += counts_[i].load(std::memory_order_relaxed);
        std::string le = i < Bounds.size() ? Number(Bounds[i]) : "+Inf";
        Line(out, name + "_bucket", labels + "le=\"" + le + "\"", std::to_string(cumulative));
    }
    std::string plain = labels.empty() ? "" : labels.substr(0, labels.size() - 1);  // without the trailing comma
    // Observe stores millionths of whatever unit it is given, so a group of 3 writes adds 3000000
    // and comes back here as 3.
    Line(out, name + "_sum", plain, Number(static_cast<double>(sumMicros_.load(std::memory_order_relaxed)) / 1e6));
    // Reuses the running total, so the count equals the "+Inf" bucket even while other threads are
    // observing.
    Line(out, name + "_count", plain, std::to_string(cumulative));
}

size_t Metrics::StatusSlot(unsigned status) {
    for (size_t i = 0; i < kStatuses.size(); ++i)
        if (kStatuses[i] == status) return i;
    // The extra slot after the listed statuses: 503 is not in the list and lands in slot 6,
    // together with every other unlisted status.
    return kStatuses.size();
}

void Metrics::CountRequest(Route route, unsigned status, double seconds) {
    auto r = static_cast<size_t>(route);
    requests_[r][StatusSlot(status)].fetch_add(1, std::memory_order_relaxed);
    latency_[r].Observe(seconds);
}

uint64_t Metrics::Requests(Route route, unsigned status) const {
    // For an unlisted status this returns the total of the shared slot, not the count of that
    // status alone.
    return requests_[static_cast<size_t>(route)][StatusSlot(status)].load(std::memory_order_relaxed);
}

std::string Metrics::PrometheusText() const {
    std::string out;
    Header(out, "zentara_requests_total", "counter", "Requests answered, by path and status.");
    for (Route route : kAllRoutes) {
        for (size_t s = 0; s <= kStatuses.size(); ++s) {
            uint64_t count = requests_[static_cast<size_t>(route)][s].load(std::memory_order_relaxed);
            if (count == 0) continue;
            // The "other" slot is tested first because kStatuses has no element at that index.
            std::string status = s == kStatuses.size() ? "other" : kStatuses[s] == 0 ? "none" : std::to_string(kStatuses[s]);
            Line(out, "zentara_requests_total", PathLabel(route) + ",status=\"" + status + "\"", std::to_string(count));
        }
    }
    Header(out, "zentara_request_duration_seconds", "histogram",
           "Time from a request's headers to the end of its reply, by path.");
    // The trailing comma lets Write append its `le` label directly; Write removes it for the sum
    // and count lines.
    for (Route route : kAllRoutes) latency_[static_cast<size_t>(route)].Write(out, "zentara_request_duration_seconds", PathLabel(route) + ",");

    Header(out, "zentara_open_connections", "gauge", "Client connections open now.");
    Line(out, "zentara_open_connections", "", std::to_string(OpenConnections()));
    Header(out, "zentara_request_body_bytes_total", "counter", "Form body bytes received.");
    Line(out, "zentara_request_body_bytes_total", "", std::to_string(BodyBytes()));
    Header(out, "zentara_write_queue_depth", "gauge", "Writes waiting for the group committer to take them.");
    Line(out, "zentara_write_queue_depth", "", std::to_string(QueuedWrites()));
    Header(out, "zentara_requests_awaiting_write", "gauge", "Requests whose reply waits for their write to be stored.");
    Line(out, "zentara_requests_awaiting_write", "", std::to_string(RequestsAwaitingWrites()));
    Header(out, "zentara_group_commit_writes", "histogram", "Writes per committed group.");
    groupSizes_.Write(out, "zentara_group_commit_writes", "");
    Header(out, "zentara_commit_duration_seconds", "histogram", "Time the writer took to commit one group.");
    commitDurations_.Write(out, "zentara_commit_duration_seconds", "");
    Header(out, "zentara_flush_duration_seconds", "histogram",
           "Time one sync took to make the groups committed before it durable.");
    flushDurations_.Write(out, "zentara_flush_duration_seconds", "");
    Header(out, "zentara_database_errors_total", "counter",
           "Database failures: writes not committed, commits not made durable, failed opponent queries.");
    // Indexed by DatabaseFailure, so the names must stay in the order of its enumerators, and a
    // new enumerator needs both a name here and a larger databaseFailures_.
    const char* kinds[] = {"write", "flush", "query"};
    for (size_t k = 0; k < std::size(kinds); ++k)
        Line(out, "zentara_database_errors_total", std::string("kind=\"") + kinds[k] + "\"",
             std::to_string(databaseFailures_[k].load(std::memory_order_relaxed)));
    // Calling an empty std::function would throw. extra_ is not atomic, so it has to be set before
    // another thread can ask for the text.
    if (extra_) out += extra_();
    return out;
}

}  // namespace zentara::server
