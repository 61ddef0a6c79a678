/*
 * Checks the wording of the simulation's progress text and that a ProgressLine writing to a plain
 * file stays silent through its updates, Clear and destruction.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tools/sim/ProgressLine.h"

using zentara::sim::ProgressLine;

TEST(ProgressLine, SaysLevelsRunsFrameRateAndTimeLeft) {
    EXPECT_EQ(ProgressLine::Text(3, 20, 27, 200, 51234.4, 95.4), "levels 3/20, runs 27/200, 51234 frames/s, 1:35 left");
    EXPECT_EQ(ProgressLine::Text(0, 1, 0, 10, 0, -2), "levels 0/1, runs 0/10, 0 frames/s, 0:00 left");
}

TEST(ProgressLine, PrintsNothingWhenTheOutputIsNotATerminal) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ProgressLine progress(2, 4, file);
        EXPECT_FALSE(progress.shown());
        progress.RunDone(100);
        progress.LevelDone();
        progress.Clear();
    }
    // Measured after the inner block, so bytes written by the destructor would count as well.
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}
