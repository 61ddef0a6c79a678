// A process killed at any moment while it commits leaves a "system" record that decodes, and
// a history of earlier versions that decode too, each older than the record, never more than
// the store keeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "persistence/SaveHelper.h"
#include "persistence/SaveTestFixture.h"

// Thirty times over, a child process commits to one shared directory, is killed after a random
// delay and is reaped, and only then does this process open the store and decode what was left.
// The token count ties the rounds together: each child continues from the stored record, so the
// count must grow from round to round and fall from version to version within the history. The
// store is closed again before the next child starts.
extern char** environ;

namespace {

using platform::PlayerPrefs;

// Starts the commit loop on `dir` and returns its pid once it has committed at least once.
pid_t StartCommitLoop(const std::string& dir) {
    // The pipe carries the child's standard output, so its ready line tells this process that a
    // commit has landed.
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = ZENTARA_COMMIT_LOOP;
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the read. Otherwise a child that died
    // early would never produce an end of file and the read would block for good.
    close(out[1]);
    // Five letters and a terminating zero; the newline that follows them stays unread.
    char ready[6] = {};
    const bool started = !failed && read(out[0], ready, 5) == 5 && std::string(ready) == "ready";
    // The child prints nothing after its ready line, so closing the read end cannot stop it with a
    // broken pipe.
    close(out[0]);
    if (failed) return -1;
    if (!started) {
        // A child that started but never reported is stopped and reaped, so that it does not go on
        // writing to the directory.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(KillSafetyTest, TheRecordStillDecodesAfterEveryKill) {
    zentara::testing::TempDir dir;
    platform::Settings::LoadShipped();
    // The fixed seed repeats the same delays, though where in a commit the kill lands still
    // depends on scheduling.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int previousTokens = 0;
    constexpr int kills = 30;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = StartCommitLoop(dir.path());
        ASSERT_GT(child, 0) << "the commit loop did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the child was still running when killed, rather than having ended by itself
        // with an error.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Open returns an error text on failure, so an empty result means success.
        ASSERT_FALSE(PlayerPrefs::Open(dir.path()));
        std::string why;
        const auto xml = SaveHelper::Decrypt(PlayerPrefs::GetString("system"), &why);
        ASSERT_TRUE(xml) << why;
        const auto record = SaveHelper::Deserialize(*xml, &why);
        ASSERT_TRUE(record) << why;
        EXPECT_GT(record->tokens, previousTokens) << "each run commits on top of the last";
        const auto history = PlayerPrefs::History("system");
        ASSERT_FALSE(history.empty());
        EXPECT_LE(history.size(), static_cast<std::size_t>(PlayerPrefs::HistoryDepth));
        // Each version becomes the bound for the next: a record with 12 tokens may be followed by
        // 11 and then 10, but never by an equal or larger count.
        int newer = record->tokens;
        for (const auto& version : history) {
            const auto earlier = SaveHelper::Decrypt(version.value, &why);
            ASSERT_TRUE(earlier) << why;
            const auto earlierRecord = SaveHelper::Deserialize(*earlier, &why);
            ASSERT_TRUE(earlierRecord) << why;
            EXPECT_LT(earlierRecord->tokens, newer) << "versions are kept newest first";
            newer = earlierRecord->tokens;
        }
        previousTokens = record->tokens;
        EXPECT_FALSE(PlayerPrefs::HasKey("system.corrupt"));
        PlayerPrefs::Close();
    }
    platform::Settings::Reset();
}

}  // namespace
