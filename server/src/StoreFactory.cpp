/*
 * Picks the storage backend by the case-sensitive prefix of the address; one that matches none
 * throws.
 */
#include "PostgresStore.h"
#include "SqliteStore.h"
#include "Store.h"

namespace zentara::server {

std::unique_ptr<Store> OpenStore(const std::string& databaseUrl) {
    const std::string sqlitePrefix = "sqlite:";
    // Only the path goes on: "sqlite:data.db" opens "data.db", whereas PostgresStore gets the
    // whole address.
    if (databaseUrl.starts_with(sqlitePrefix)) return std::make_unique<SqliteStore>(databaseUrl.substr(sqlitePrefix.size()));
    if (databaseUrl.starts_with("postgresql://") || databaseUrl.starts_with("postgres://"))
        return std::make_unique<PostgresStore>(databaseUrl);
    throw StoreError("unknown database address (expected sqlite:PATH or postgresql://...)");
}

}  // namespace zentara::server
