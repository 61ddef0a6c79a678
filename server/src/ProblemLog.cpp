/*
 * Writes problems to standard error under one lock and counts those it holds back.
 */
#include "ProblemLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace zentara::server {

// Problems at 0, 0.3, 0.6 and 1.2 seconds print the first and the last, which adds "(and 2 more
// problems)"; the held-back texts are lost.
void LogProblem(std::string_view message) {
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point lastLine{};
    static unsigned suppressed = 0;
    std::lock_guard lock(mutex);
    auto now = std::chrono::steady_clock::now();
    if (lastLine != std::chrono::steady_clock::time_point{} && now - lastLine < std::chrono::seconds(1)) {
        ++suppressed;
        return;
    }
    lastLine = now;
    std::string line = "zentara-server: " + std::string(message);
    if (suppressed > 0) line += " (and " + std::to_string(suppressed) + " more problems)";
    suppressed = 0;
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace zentara::server
