// PostgreSQL backend through libpq: a connection per session, prepared statements, and each
// group of writes sent as one pipeline that commits as a single implicit transaction.
#pragma once

#include "Store.h"

#include <algorithm>
#include <string>

namespace zentara::server {

class PostgresStore : public Store {
public:
    /// Connects to `url` ("postgresql://…") and brings the schema up to date. Throws StoreError.
    explicit PostgresStore(std::string url);

    std::unique_ptr<StoreSession> OpenSession() override;
    // Several writers overlap their commits' WAL flushes; each takes its own group of writes.
    unsigned WriterCount() const override { return 4; }
    unsigned MaxWriterCount() const override { return 64; }
    // A small pool: workers rarely wait for one, and the server's connection slots go further.
    unsigned ReaderCount(unsigned workers) const override { return std::min(workers, 8u); }
    std::string Describe() const override { return description_; }

private:
    std::string url_;
    std::string description_;
};

}  // namespace zentara::server
