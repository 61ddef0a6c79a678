// One line per request (time, method, path, status, milliseconds), written in the background so
// that no request waits for the log. Field values never reach the log.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zentara::server {

class RequestLog {
public:
    /// `path`: "-" standard error, "" no log, else a file to append to. Throws std::runtime_error
    /// when the file cannot be opened.
    explicit RequestLog(const std::string& path);
    /// Writes what is still buffered.
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Record(std::string_view method, std::string_view path, unsigned status, double milliseconds);

private:
    void RunWriter();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool stopping_ = false;
    std::thread writer_;
};

/// `text` fit for one log line: control and non-ASCII bytes become '?', at most `limit` bytes.
std::string LogSafe(std::string_view text, size_t limit = 200);

}  // namespace zentara::server
