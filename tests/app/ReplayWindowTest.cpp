// A game recorded in a real window (real frame times, the window's size and focus, SDL's input
// feed) plays back headless to the same lines. The window is closed as a player closes it once
// the game's result is out.
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <string>

#include "app/ZentaraProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace zentara::test {
namespace {

using ::testing::HasSubstr;

struct WindowRun {
    std::string out;
    int status = -1;
};

// Runs the game in a window and reads its lines; once a result line is out, the window is closed
// (SIGTERM comes to the game as SDL's quit event, as the close button does).
WindowRun PlayInWindowUntilAResult(const std::vector<std::string>& args, const std::string& errFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{ZENTARA_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, ZENTARA_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    WindowRun run;
    if (failed) {
        close(pipeFds[0]);
        return run;
    }
    FILE* lines = fdopen(pipeFds[0], "r");
    char buffer[4096];
    bool closed = false;
    while (std::fgets(buffer, sizeof buffer, lines)) {
        run.out += buffer;
        if (!closed && std::string(buffer).starts_with("result: ")) {
            kill(pid, SIGTERM);
            closed = true;
        }
    }
    std::fclose(lines);
    waitpid(pid, &run.status, 0);
    return run;
}

TEST(ReplayWindowTest, AGameRecordedInAWindowPlaysBackHeadlessToTheSameLines) {
    zentara::testing::TempDir data, work;
    const std::string replay = work / "window.zreplay";
    const WindowRun recorded = PlayInWindowUntilAResult(
        {"--autoplay", "--scene", "2", "--level", "4", "--data-dir", data.path(), "--record", replay}, work / "err");
    const std::string err = ReadWhole(work / "err");
    if (err.find("running the headless autoplay demo instead") != std::string::npos)
        GTEST_SKIP() << "no window can be opened here; run under Xvfb";
    ASSERT_TRUE(WIFEXITED(recorded.status) && WEXITSTATUS(recorded.status) == 0) << err;
    ASSERT_THAT(recorded.out, HasSubstr("result: win level=4"));

    const ProcessRun replayed = RunZentara("--headless --replay '" + replay + "'");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
}

}  // namespace
}  // namespace zentara::test
