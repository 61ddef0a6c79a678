/*
 * Gives a test its own throwaway database on either backend and a direct connection for checking
 * what was stored. The factory chooses the implementation and hands over ownership; constructing
 * the object creates a temporary folder or a schema, and destroying it removes that again. The
 * object's connection is separate from the one a server opens through the URL: SQLite connects at
 * the first query, PostgreSQL in the constructor. The shared scalar helper is built on each
 * backend's own query method.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace servertest {
namespace {

// The generator is seeded once per thread. Only lower-case letters and digits come out, so the
// result can sit unquoted in SQL, where PostgreSQL would fold capitals, and in a URL without
// escaping.
std::string RandomSuffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 12; ++i) suffix += letters[generator() % 36];
    return suffix;
}

class SqliteDatabase : public TestDatabase {
public:
    SqliteDatabase() {
        folder_ = std::filesystem::temp_directory_path() / ("zentara-server-test-" + RandomSuffix());
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "server.sqlite").string();
    }
    ~SqliteDatabase() override {
        // The connection closes before the folder holding its file is deleted.
        if (db_) sqlite3_close_v2(db_);
        std::error_code ignored;
        // The overload taking an error code reports a failed removal through it; an exception
        // leaving a destructor would end the test program.
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Url() const override { return "sqlite:" + path_; }
    Backend Kind() const override { return Backend::Sqlite; }

    std::vector<Row> Query(const std::string& sql) override {
        std::vector<Row> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(Db(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "sqlite: " << sqlite3_errmsg(Db()) << " in " << sql;
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The text is fetched before its length because this call may convert the value,
                // and the byte count then refers to the converted form. Passing the length keeps
                // embedded NUL bytes. A null pointer means SQL NULL, which becomes the word NULL
                // and so looks the same as that text.
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt, c)) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return rows;
    }

    std::string Exec(const std::string& sql) override {
        char* message = nullptr;
        if (sqlite3_exec(Db(), sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
        // SQLite allocates the message, so it is copied first and then released with sqlite3_free.
        std::string text = message ? message : "error";
        sqlite3_free(message);
        return text;
    }

private:
    // Opens the connection on first use and keeps it until the destructor. The timeout lets a
    // statement wait up to 5000 ms for a lock held by another connection instead of failing at
    // once.
    sqlite3* Db() {
        if (!db_) {
            sqlite3_open(path_.c_str(), &db_);
            sqlite3_busy_timeout(db_, 5000);
        }
        return db_;
    }

    std::filesystem::path folder_;
    std::string path_;
    sqlite3* db_ = nullptr;
};

class PostgresDatabase : public TestDatabase {
public:
    explicit PostgresDatabase(const std::string& baseUrl) : schema_("t_" + RandomSuffix()) {
        std::string separator = baseUrl.find('?') == std::string::npos ? "?" : "&";
        // The schema travels inside the URL as a connection option, so whoever connects with it
        // lands there. %3D is an escaped '=', as a bare one separates a parameter from its value.
        // A base ending in "/db" gains "?options=...", one ending in "/db?a=b" gains
        // "&options=...".
        url_ = baseUrl + separator + "options=-csearch_path%3D" + schema_;
        conn_ = PQconnectdb(baseUrl.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            ADD_FAILURE() << "postgresql: " << PQerrorMessage(conn_);
            // The failed connection object stays in conn_; the destructor sees its status, skips
            // the DROP and still frees it.
            return;
        }
        EXPECT_EQ(Exec("CREATE SCHEMA " + schema_), "");
        // This connection was opened with the base URL, so it has to be pointed at the new schema
        // separately.
        EXPECT_EQ(Exec("SET search_path = " + schema_), "");
    }
    ~PostgresDatabase() override {
        // CASCADE also drops the tables created inside the schema.
        if (PQstatus(conn_) == CONNECTION_OK) Exec("DROP SCHEMA " + schema_ + " CASCADE");
        PQfinish(conn_);
    }
    std::string Url() const override { return url_; }
    Backend Kind() const override { return Backend::Postgres; }

    std::vector<Row> Query(const std::string& sql) override {
        std::vector<Row> rows;
        PGresult* result = PQexec(conn_, sql.c_str());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            ADD_FAILURE() << "postgresql: " << PQerrorMessage(conn_) << " in " << sql;
        } else {
            for (int r = 0; r < PQntuples(result); ++r) {
                Row row;
                // NULL needs its own test, since PQgetvalue returns an empty string for it.
                for (int c = 0; c < PQnfields(result); ++c)
                    row.emplace_back(PQgetisnull(result, r, c)
                                         ? "NULL"
                                         : std::string(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
                rows.push_back(std::move(row));
            }
        }
        PQclear(result);
        return rows;
    }

    std::string Exec(const std::string& sql) override {
        PGresult* result = PQexec(conn_, sql.c_str());
        auto status = PQresultStatus(result);
        // A statement that returns rows counts as success too; its rows are discarded.
        std::string error = (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) ? "" : PQerrorMessage(conn_);
        PQclear(result);
        return error;
    }

private:
    std::string schema_;
    std::string url_;
    PGconn* conn_ = nullptr;
};

}  // namespace

std::string BackendName(Backend backend) { return backend == Backend::Sqlite ? "Sqlite" : "Postgres"; }

// The reason is written only when the variable is unset or empty. A URL that cannot be reached is
// no skip: the object is still returned, and its constructor records a test failure.
std::unique_ptr<TestDatabase> TestDatabase::Create(Backend backend, std::string* skipReason) {
    if (backend == Backend::Sqlite) return std::make_unique<SqliteDatabase>();
    const char* url = std::getenv("ZENTARA_TEST_POSTGRES");
    if (!url || !*url) {
        *skipReason = "ZENTARA_TEST_POSTGRES is not set, so the PostgreSQL variant does not run; "
                      "scripts/test starts a server for it (scripts/postgres.sh, start_postgres)";
        return nullptr;
    }
    return std::make_unique<PostgresDatabase>(url);
}

// Takes the first column of the first row and ignores the rest. A query that fails also gives "",
// after Query has recorded the failure, while SQL NULL gives "NULL".
std::string TestDatabase::Scalar(const std::string& sql) {
    auto rows = Query(sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

}  // namespace servertest
