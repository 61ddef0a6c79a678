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

// --screenshot writes the window's last frame; a run without a window refuses it with one line
// instead of ending as if the picture had been taken.
TEST(QuietStart, TheScreenshotFlagWritesThePictureOrRefusesWithOneLine) {
    struct Case {
        const char* name;
        const char* env;
        const char* flags;
        int exitCode;
        bool written;
    };
    for (const Case& c : {Case{"Window", "", "--frames 5", 0, true},
                          Case{"Headless", "", "--headless --frames 5", 2, false},
                          Case{"NoDisplay", "env -u DISPLAY -u WAYLAND_DISPLAY ", "--frames 5", 2, false}}) {
        SCOPED_TRACE(c.name);
        zentara::testing::TempDir data;
        const std::string file = data / "shot.png";
        const ProcessRun run = RunCommand(std::string(c.env) + "ASAN_OPTIONS=detect_leaks=0 " + ZENTARA_EXE + " " + c.flags +
                                          " --screenshot " + file + " --data-dir " + data.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(std::filesystem::exists(file), c.written);
        if (c.written) {
            const std::string png = ReadWhole(file);
            EXPECT_EQ(png.substr(0, 4), "\x89PNG");
            continue;
        }
        const std::vector<std::string> lines = TextLines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_THAT(lines[0], ::testing::StartsWith("zentara: ")) << run.err;
        EXPECT_THAT(lines[0], ::testing::EndsWith("--screenshot needs a window: a headless run draws no picture"));
    }
}

}  // namespace
}  // namespace zentara::test
