/*
 * Spawns a helper program and collects its exit code. The pid from Start goes to Wait, or to
 * WaitUpTo and, after -2, to Wait. Once an exit code came back the child is reaped, so its pid
 * must not be waited for again.
 */
#include "platform/app/desktop/DesktopProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform::DesktopProcess {
namespace {

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

pid_t Start(const std::vector<std::string>& command, const std::string& inputPath, std::string* why) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // These pointers borrow the strings of command, which outlive the spawn; the closing null ends
    // the list.
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is built from started, not
    // errno.
    if (started == 0) return pid;
    if (why) *why = command[0] + " cannot be started: " + std::strerror(started);
    return 0;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so only other errors
    // give up.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return ExitCode(status);
}

int WaitUpTo(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs; checking before the deadline gives even 0
        // seconds one look.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return ExitCode(status);
        if (ended < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= until) return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace platform::DesktopProcess
