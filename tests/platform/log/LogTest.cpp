/*
 * Checks how log lines are worded and where they go. A LogCapture gathers the lines written while
 * it lives, and the tests read them back as a list, by level or as one text. The death tests run
 * in a child process, so that its stderr and its end can be checked. The program name outlasts a
 * single call, so the test that changes it sets it back.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/scene/Fatal.h"

using platform::LogCapture;
namespace Log = platform::Log;
using Level = platform::Log::Level;

TEST(Log, EveryLineStartsWithTheProgramAndMarksOnlyWarningsAndFatals) {
    LogCapture log;
    Log::Info("no audio device; the game runs silent");
    Log::Warning("the setting ads.sdk.mobileFill should be a chance");
    Log::Error("unknown flag --lvel");
    EXPECT_THAT(log.lines(), testing::ElementsAre("zentara: no audio device; the game runs silent",
                                                  "zentara: warning: the setting ads.sdk.mobileFill should be a chance",
                                                  "zentara: unknown flag --lvel"));
    EXPECT_THAT(log.LinesAt(Level::warning), testing::ElementsAre(testing::HasSubstr("ads.sdk.mobileFill")));
    EXPECT_THAT(log.LinesAt(Level::error), testing::ElementsAre(testing::HasSubstr("--lvel")));
    EXPECT_EQ(log.text(), log.lines()[0] + "\n" + log.lines()[1] + "\n" + log.lines()[2] + "\n");
}

TEST(Log, AProgramNamesItsOwnLines) {
    LogCapture log;
    Log::SetProgram("zentara-sim");
    Log::Error("cannot make a temporary data directory");
    Log::SetProgram("zentara");
    Log::Info("back");
    EXPECT_THAT(log.lines(), testing::ElementsAre("zentara-sim: cannot make a temporary data directory", "zentara: back"));
}

TEST(LogDeathTest, LinesReachStderrAgainOnceTheCaptureEnds) {
    // The inner braces end the capture before the warning is written. The clean exit then lets the
    // child's stderr be matched.
    EXPECT_EXIT(
        {
            { LogCapture log; }
            Log::Warning("after the capture");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "zentara: warning: after the capture");
}

TEST(LogDeathTest, AFatalLineReachesStderrEvenWhileCaptured) {
    // The capture is still alive when Fatal ends the process, so the line must get past it to be
    // matched here.
    EXPECT_DEATH(
        {
            LogCapture log;
            platform::Fatal("the scene has no camera");
        },
        "zentara: fatal: the scene has no camera");
}
