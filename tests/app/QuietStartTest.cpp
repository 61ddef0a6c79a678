// A start on a machine as a new player has it: whatever the sound card, display and driver, the
// only lines on stderr are the game's own, at most one of them.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ZentaraProcess.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace zentara::test {
namespace {

using zentara::testing::TextLines;

TEST(QuietStart, TheWindowSaysAtMostOneLineOfItsOwnWhateverTheSoundCard) {
    // ALSA is the library that talked on its own; with no card it fails, with one it plays.
    // The GL driver's allocations live until the process ends, so the leak check stays off here.
    for (const char* driver : {"alsa", "no-such-audio-driver"}) {
        SCOPED_TRACE(driver);
        zentara::testing::TempDir data;
        const ProcessRun run = RunCommand(std::string("SDL_AUDIODRIVER=") + driver + " ASAN_OPTIONS=detect_leaks=0 " +
                                          ZENTARA_EXE + " --frames 5 --level 2 --data-dir " + data.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = TextLines(run.err);
        EXPECT_LE(lines.size(), 1u) << run.err;
        for (const std::string& line : lines) EXPECT_THAT(line, ::testing::StartsWith("zentara: ")) << run.err;
    }
}

TEST(QuietStart, AHeadlessGameSaysNothingOnStderr) {
    zentara::testing::TempDir data;
    const ProcessRun run = RunZentara("--headless --frames 5 --level 2 --data-dir " + data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zentara::test
