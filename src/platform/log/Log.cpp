/*
 * Builds each message into one line with the program name and a level tag, then hands it to the
 * installed sink or prints it on stderr. The logging functions share one state behind a mutex, so
 * lines from several threads do not interleave. LogCapture uses the same sink slot to gather lines
 * in memory.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform::Log {
namespace {

struct State {
    std::mutex mutex;
    std::string program = "zentara";
    Sink sink;
};

State& S() {
    static State state;
    return state;
}

const char* Tag(Level level) {
    switch (level) {
        case Level::warning: return "warning: ";
        case Level::fatal: return "fatal: ";
        default: return "";
    }
}

void Write(Level level, std::string_view message) {
    State& s = S();
    // The lock stays held while the sink runs, so a sink must not log or call SetSink itself: the
    // mutex is not recursive.
    std::lock_guard lock(s.mutex);
    const std::string line = s.program + ": " + Tag(level) + std::string(message);
    if (s.sink) s.sink(level, line);
    if (!s.sink || level == Level::fatal) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

}  // namespace

void SetProgram(std::string_view name) {
    std::lock_guard lock(S().mutex);
    S().program = std::string(name);
}

void Info(std::string_view message) { Write(Level::info, message); }
void Warning(std::string_view message) { Write(Level::warning, message); }
void Error(std::string_view message) { Write(Level::error, message); }
void Fatal(std::string_view message) { Write(Level::fatal, message); }

void SetSink(Sink sink) {
    std::lock_guard lock(S().mutex);
    S().sink = std::move(sink);
}

}  // namespace platform::Log

namespace platform {

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, which is why the destructor has to clear the sink.
    Log::SetSink([this](Log::Level level, const std::string& line) {
        lines_.push_back(line);
        levels_.push_back(level);
    });
}

LogCapture::~LogCapture() { Log::SetSink(nullptr); }

std::string LogCapture::text() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
}

std::vector<std::string> LogCapture::LinesAt(Log::Level level) const {
    std::vector<std::string> matching;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == level) matching.push_back(lines_[i]);
    return matching;
}

}  // namespace platform
