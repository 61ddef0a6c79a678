// Helper programs of the desktop backend (the clipboard tool, the folder opener), started
// without a shell, their output streams on /dev/null so that none of them holds the game's.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::DesktopProcess {

/// Starts command[0] (looked up on PATH) with standard input read from `inputPath`. The pid, or
/// 0 with the reason in *why.
pid_t Start(const std::vector<std::string>& command, const std::string& inputPath, std::string* why);
/// Waits for the program to end; its exit code, or -1 when it did not exit by itself.
int Wait(pid_t pid);
/// The exit code once the program has ended within `seconds`; -2 while it is still running.
int WaitUpTo(pid_t pid, double seconds);

}  // namespace platform::DesktopProcess
