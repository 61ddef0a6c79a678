// The schema steps both stores share: the version table, the check against a database newer
// than this server, the steps not yet run and the new version. The caller holds the transaction
// (and, where several servers share one database, the lock) around it.
#pragma once

#include "Store.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace zentara::server {

/// Runs the steps of `steps` that the database has not had yet, in order; `exec(sql)` runs a
/// statement and `count(sql)` answers a one-number query, both throwing StoreError on failure.
/// Throws StoreError, naming `engine`, when the database holds a newer version than `steps`.
template <std::size_t N, class Exec, class Count>
void MigrateSchema(const char* engine, const char* const (&steps)[N], Exec exec, Count count) {
    constexpr int64_t known = N;
    exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const int64_t version = count("SELECT coalesce(max(version), 0) FROM schema_version");
    if (version > known)
        throw StoreError(std::string(engine) + ": the database has schema version " + std::to_string(version) +
                         ", newer than this server knows (" + std::to_string(known) + ")");
    for (int64_t step = version; step < known; ++step) exec(steps[step]);
    if (version < known) {
        exec("DELETE FROM schema_version");
        exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(known) + ")").c_str());
    }
}

}  // namespace zentara::server
