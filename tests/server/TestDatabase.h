// A fresh database for one test, of either backend, plus a direct connection to read what the
// server stored. SQLite: a file in a temporary folder. PostgreSQL: a schema of its own in the
// server named by ZENTARA_TEST_POSTGRES, so tests running side by side never meet.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace servertest {

enum class Backend { Sqlite, Postgres };

std::string BackendName(Backend backend);
inline void PrintTo(Backend backend, std::ostream* out) { *out << BackendName(backend); }

using Row = std::vector<std::string>;

class TestDatabase {
public:
    virtual ~TestDatabase() = default;

    /// Null (and `*skipReason` set) when the backend cannot run here.
    static std::unique_ptr<TestDatabase> Create(Backend backend, std::string* skipReason);

    /// The server's --db value for this database.
    virtual std::string Url() const = 0;
    /// Rows of a query, every value as text (exact bytes). Fails the test on an error.
    virtual std::vector<Row> Query(const std::string& sql) = 0;
    /// Runs SQL without rows; returns the error text, empty on success.
    virtual std::string Exec(const std::string& sql) = 0;
    virtual Backend Kind() const = 0;

    /// One value, or "" when there is no row.
    std::string Scalar(const std::string& sql);
};

}  // namespace servertest
