/*
 * Redraws one terminal row after each game. RunDone counts the game, derives rate and time left
 * from the wall clock started at construction, and Clear blanks the row using the width that
 * RunDone recorded.
 */
#include "tools/sim/ProgressLine.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace zentara::sim {

ProgressLine::ProgressLine(int levels, long runs, std::FILE* out)
    : out_(out), shown_(isatty(fileno(out)) == 1), levels_(levels), runs_(runs) {}

std::string ProgressLine::Text(int levelsDone, int levels, long runsDone, long runs, double framesPerSecond,
                               double secondsLeft) {
    // A negative estimate becomes 0, and rounding comes before the split into minutes: 95.4 s is
    // 95, shown as 1:35.
    const long left = std::lround(std::fmax(0, secondsLeft));
    char text[160];
    std::snprintf(text, sizeof text, "levels %d/%d, runs %ld/%ld, %.0f frames/s, %ld:%02ld left", levelsDone, levels,
                  runsDone, runs, framesPerSecond, left / 60, left % 60);
    return text;
}

void ProgressLine::RunDone(long frames) {
    ++runsDone_;
    if (!shown_) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double fps = seconds > 0 ? frames / seconds : 0;
    // Average time per finished run times the runs still to come: 27 of 200 done in 54 s leaves
    // 173 * 2 = 346 s.
    const double left = runsDone_ > 0 ? seconds / runsDone_ * (runs_ - runsDone_) : 0;
    const std::string text = Text(levelsDone_, levels_, runsDone_, runs_, fps, left);
    // Pad over what a longer earlier line left behind.
    std::fprintf(out_, "\r%s%*s", text.c_str(), static_cast<int>(width_ > text.size() ? width_ - text.size() : 0), "");
    std::fflush(out_);
    // Only grows, so Clear covers the longest text drawn.
    width_ = std::max(width_, text.size());
}

void ProgressLine::Clear() {
    if (!shown_ || width_ == 0) return;
    std::fprintf(out_, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(out_);
}

}  // namespace zentara::sim
