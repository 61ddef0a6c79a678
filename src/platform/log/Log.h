// The programs' messages: one line each, "<program>: <message>" on stderr, warnings marked as such.
// Tests hold a LogCapture to read what was written instead of printing it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Log {

enum class Level { info, warning, error, fatal };

/// The name that starts every line ("zentara" until a program sets its own, e.g. "zentara-sim").
void SetProgram(std::string_view name);

/// Something the player or developer should know, e.g. "no audio device; the game runs silent".
void Info(std::string_view message);
/// Something is wrong but the program goes on: "<program>: warning: <message>".
void Warning(std::string_view message);
/// Why the program cannot go on (it exits after this line).
void Error(std::string_view message);
/// A broken engine contract, just before the abort: "<program>: fatal: <message>". It always
/// reaches stderr too, so that a death is explained even while a test sink is set.
void Fatal(std::string_view message);

/// Where the lines go. An empty sink sends them to stderr again. The sink gets the whole line.
using Sink = std::function<void(Level level, const std::string& line)>;
void SetSink(Sink sink);

}  // namespace platform::Log

namespace platform {

/// Collects every line logged while it lives instead of printing it (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// Every line, each ending in a newline, as it would have appeared on stderr.
    std::string text() const;
    /// The lines logged at the given level.
    std::vector<std::string> LinesAt(Log::Level level) const;

private:
    std::vector<std::string> lines_;
    std::vector<Log::Level> levels_;
};

}  // namespace platform
