// Replays as a player makes them for a bug report: a game recorded with --record plays back with
// --replay to the same lines (seed, events, results), on a copy of the save; a cut or damaged
// file stops at its frame with one line.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ZentaraProcess.h"
#include "support/TempDir.h"

namespace zentara::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Every file of a folder with its bytes, to see that nothing in it changed.
std::vector<std::pair<std::string, std::string>> FolderContents(const std::string& dir) {
    // Each file becomes a pair of its path and its bytes, so two snapshots are equal only when no
    // file was added, removed, renamed or rewritten. Empty folders leave no trace in the list.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.emplace_back(entry.path().string(), ReadWhole(entry.path()));
    // A directory iterator promises no order, so without the sort two snapshots of the same folder
    // could differ.
    std::sort(files.begin(), files.end());
    return files;
}

class ReplayTest : public ::testing::Test {
protected:
    // The game with a temporary folder of the test's own, so the replay's copy can be looked for.
    ProcessRun Zentara(const std::string& args) {
        // The assignment in front of the command sets TMPDIR for the game only; the test process
        // keeps its own, where RunCommand puts the output files.
        return RunCommand("TMPDIR='" + tmp.path() + "' " + std::string(ZENTARA_EXE) + " " + args);
    }
    ProcessRun Record(const std::string& args, const std::string& file) {
        return Zentara("--headless --data-dir '" + data.path() + "' --record '" + (work / file) + "' " + args);
    }
    // Takes a full path, where Record takes a name inside work, and passes no data directory.
    ProcessRun Replay(const std::string& file) { return Zentara("--headless --replay '" + file + "'"); }

    zentara::testing::TempDir data, work, tmp;
};

TEST_F(ReplayTest, ARecordedGamePlaysBackToTheSameLinesAndLeavesTheSaveAsItWas) {
    struct Case {
        const char* name;
        const char* args;
        const char* result;
    };
    const Case cases[] = {
        {"a new player's career game from the first screen", "--autoplay", "result: win level=1"},
        {"a multiplayer match, its opponent drawn from the server", "--autoplay --mode multiplayer", "result: win multiplayer"},
        {"a career level started in the game scene", "--autoplay --scene 2 --level 4 --mode career", "result: win level=4"},
    };
    // The cases share one data folder and build on each other: the first finds it empty, as a new
    // player would, and the later ones start from the save the earlier ones left. Keep the new
    // player's case first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun recorded = Record(c.args, "game.zreplay");
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        ASSERT_THAT(recorded.out, HasSubstr(c.result));
        // Taken after the recording, which may write the save itself, so a difference can come
        // only from the replay.
        const auto saveBefore = FolderContents(data.path());

        const ProcessRun replayed = Replay(work / "game.zreplay");
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out) << "the same seed, events and results, in order";
        EXPECT_EQ(replayed.err, "");
        EXPECT_EQ(FolderContents(data.path()), saveBefore) << "the replay ran on a copy";
        EXPECT_TRUE(fs::is_empty(tmp.path())) << "the copy is removed";
    }
}

TEST_F(ReplayTest, ACutReplayStopsAtItsLastWholeFrameWithOneLine) {
    const ProcessRun recorded = Record("--autoplay --scene 2 --level 2", "whole.zreplay");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string whole = ReadWhole(work / "whole.zreplay");
    long lastFrame = 0;
    for (int tenth = 1; tenth <= 9; ++tenth) {
        SCOPED_TRACE(tenth);
        // Multiplying before dividing keeps the cut exact to the byte: 1005 bytes at the third
        // tenth give 301, where dividing first would give 300.
        const std::string cut = work.Write("cut.zreplay", whole.substr(0, whole.size() * tenth / 10));
        const ProcessRun run = Replay(cut);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, ::testing::ContainsRegex("cut\\.zreplay: cut (after frame [0-9]+|before its first frame)"));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        const auto at = run.err.find("after frame ");
        // A piece too short for one whole frame names no number, so there is nothing to compare.
        if (at == std::string::npos) continue;
        // 12 is the length of "after frame "; stol then reads the digits and stops at the first
        // other character.
        const long frame = std::stol(run.err.substr(at + 12));
        EXPECT_GT(frame, lastFrame) << "a longer piece plays further";
        lastFrame = frame;
    }
    // Fails if all nine pieces took the continue above, which would leave the order of frames
    // unchecked.
    EXPECT_GT(lastFrame, 0);
}

TEST_F(ReplayTest, ADamagedOrForeignFileIsRefusedWithOneLine) {
    const ProcessRun recorded = Record("--autoplay --scene 2 --level 2", "whole.zreplay");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string whole = ReadWhole(work / "whole.zreplay");
    std::string flipped = whole;
    // Finds a frame line in the second half of the file. The 4 steps over the line break, the f,
    // the space and one more character; in a line like "f 0.02 0" that lands on the point.
    const std::size_t middle = whole.find("\nf ", whole.size() / 2) + 4;
    // Writes a 1, or a 2 where a 1 already stood, so the byte changes whatever it was and the
    // length stays the same.
    flipped[middle] = flipped[middle] == '1' ? '2' : '1';
    std::string newer = whole;
    // Replaces the first line up to its line break, so only the version differs.
    newer.replace(0, newer.find('\n'), "zentara-replay 99");
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    const Case cases[] = {
        {"a changed byte in a frame", flipped, "is damaged; the replay stops there"},
        {"a newer version", newer, "a replay of version 99; this game reads version 1 and older"},
        {"not a replay", "P\x89NG and so on\n", "not a zentara replay"},
        {"empty", "", "not a zentara replay"},
        {"text after the end", whole + "f 0.02 0 #00000000\n", "text after the end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun run = Replay(work.Write("bad.zreplay", c.text));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(c.line));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const ProcessRun missing = Replay(work / "no-such.zreplay");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("cannot be read"));
}

TEST_F(ReplayTest, WithTheKeepSettingEveryGameIsRecordedAndTheNewestAreKept) {
    // Three games against a limit of two force one recording out. No --record is passed, so the
    // setting alone must make them.
    for (int run = 0; run < 3; ++run) {
        const ProcessRun game =
            Zentara("--headless --frames 3 --scene 2 --set replay.keep=2 --data-dir '" + data.path() + "'");
        ASSERT_EQ(game.exitCode, 0) << game.err;
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(data / "replays")) kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 2u);
    for (const std::string& file : kept) {
        const ProcessRun replayed = Replay(file);
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    }
}

}  // namespace
}  // namespace zentara::test
