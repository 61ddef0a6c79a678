/*
 * Logs requests without making them wait for the disk. Record appends a finished line to a shared
 * buffer under the lock, and one writer thread swaps the buffer out and writes it, every 100 ms or
 * sooner once 64 KiB are pending. A null file_ means logging is off and no thread runs.
 */
#include "RequestLog.h"

#include "ThreadName.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace zentara::server {
namespace {

constexpr size_t kFlushAt = 64 * 1024;
constexpr auto kFlushEvery = std::chrono::milliseconds(100);

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

// Line breaks and bytes outside printable ASCII become '?', so a request cannot start a log line
// of its own. The limit counts bytes.
std::string LogSafe(std::string_view text, size_t limit) {
    std::string safe;
    for (char c : text.substr(0, limit)) safe += (c >= 0x20 && c < 0x7F) ? c : '?';
    return safe;
}

RequestLog::RequestLog(const std::string& path) {
    if (path.empty()) return;
    if (path == "-") {
        file_ = stderr;
    } else {
        file_ = std::fopen(path.c_str(), "a");
        if (!file_) throw std::runtime_error("cannot open the log file " + path);
        ownsFile_ = true;
    }
    // Started last, because the writer uses file_.
    writer_ = std::thread([this] { RunWriter(); });
}

RequestLog::~RequestLog() {
    if (!file_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    if (ownsFile_) std::fclose(file_);
}

void RequestLog::Record(std::string_view method, std::string_view path, unsigned status, double milliseconds) {
    if (!file_) return;
    char tail[48];
    std::snprintf(tail, sizeof tail, " %u %.3fms\n", status, milliseconds);
    std::string line = UtcNow() + " " + LogSafe(method, 16) + " " + LogSafe(path) + tail;
    bool flushNow;
    {
        std::lock_guard lock(mutex_);
        pending_ += line;
        flushNow = pending_.size() >= kFlushAt;
    }
    if (flushNow) wake_.notify_one();
}

void RequestLog::RunWriter() {
    NameThisThread("zs-log");
    std::string batch;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait_for(lock, kFlushEvery, [this] { return stopping_ || pending_.size() >= kFlushAt; });
        // The swap and the reading of stopping_ share one hold of the lock, so lines recorded
        // before the stop are in the last batch. Writing happens unlocked, so Record can go on
        // appending meanwhile.
        batch.swap(pending_);
        bool last = stopping_;
        lock.unlock();
        if (!batch.empty()) {
            std::fwrite(batch.data(), 1, batch.size(), file_);
            std::fflush(file_);
            batch.clear();
        }
        if (last) return;
        lock.lock();
    }
}

}  // namespace zentara::server
