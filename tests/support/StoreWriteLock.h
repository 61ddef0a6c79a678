// Another connection holding the write lock of an SQLite file for as long as it lives: every
// write of the game to that file fails (at once, with a busy time-out of 0), as on a full or
// read-only disk, while reading goes on. Running as root, file modes alone cannot do this.
#pragma once

#include <sqlite3.h>

#include <string>

namespace zentara::testing {

class StoreWriteLock {
public:
    explicit StoreWriteLock(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreWriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    StoreWriteLock(const StoreWriteLock&) = delete;
    StoreWriteLock& operator=(const StoreWriteLock&) = delete;
    bool locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

}  // namespace zentara::testing
