// The line a long simulation keeps rewriting on a terminal: levels and runs done, frames per
// second and the time left. It is not a message (it never stays on the screen), so it does not
// go through the log; when stderr is not a terminal it prints nothing at all.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace zentara::sim {

class ProgressLine {
public:
    /// `levels` and `runs` are the totals of the whole simulation.
    ProgressLine(int levels, long runs, std::FILE* out = stderr);
    /// Shown only when `out` is a terminal.
    bool shown() const { return shown_; }

    /// A game has been played; `frames` is the count of frames played so far.
    void RunDone(long frames);
    void LevelDone() { ++levelsDone_; }
    /// Wipes the line so the table's next line starts on a clean row.
    void Clear();

    /// The text of the line: "levels 3/20, runs 27/200, 51234 frames/s, 0:35 left".
    static std::string Text(int levelsDone, int levels, long runsDone, long runs, double framesPerSecond,
                            double secondsLeft);

private:
    std::FILE* out_;
    bool shown_;
    int levels_;
    long runs_;
    int levelsDone_ = 0;
    long runsDone_ = 0;
    std::size_t width_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace zentara::sim
