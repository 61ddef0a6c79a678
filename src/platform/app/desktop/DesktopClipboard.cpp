/*
 * Connects the engine's clipboard to the desktop: text goes straight through SDL, while a picture
 * is fed as a PNG file to an external tool. CopyImage picks the tool from the session's
 * environment and PATH, checks that the file can be read, then starts the tool and waits for its
 * exit code. Install registers these functions as the clipboard's backend, and Uninstall puts an
 * empty one in their place.
 */
#include "platform/app/desktop/DesktopClipboard.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/device/Clipboard.h"

extern char** environ;

namespace platform::DesktopClipboard {
namespace {

// Empty PATH entries, which a shell would take as the current directory, are skipped.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// The tool reads the picture, hands it to a copy of itself that stays to serve the clipboard,
// and exits: waiting for it is waiting for the copy to be taken.
bool RunWithInput(const std::vector<std::string>& command, const std::string& inputPath, std::string* why) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the picture itself; if that fails, it shows as a failed start or a non-zero
    // exit.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    // The copy that stays behind must hold none of the game's output streams: whoever reads them
    // (a terminal, a test runner) would wait for it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the strings of command, which must outlive the spawn call.
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is built from that and not from
    // errno.
    if (started != 0) {
        if (why) *why = command[0] + " cannot be started: " + std::strerror(started);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (why) *why = command[0] + " could not copy the picture";
        return false;
    }
    return true;
}

bool CopyImage(const std::string& pngPath, std::string* why) {
    const std::vector<std::string> command = ImageCopyCommand();
    if (command.empty()) {
        if (why) *why = "this desktop has no picture clipboard (install xclip or wl-clipboard)";
        return false;
    }
    if (::access(pngPath.c_str(), R_OK) != 0) {
        if (why) *why = "cannot read " + pngPath;
        return false;
    }
    return RunWithInput(command, pngPath, why);
}

}  // namespace

std::vector<std::string> ImageCopyCommand() {
    // Wayland comes first because a Wayland session often sets DISPLAY too, for X11 programs;
    // without wl-copy, xclip still gets its turn.
    if (std::getenv("WAYLAND_DISPLAY") && OnPath("wl-copy")) return {"wl-copy", "--type", "image/png"};
    if (std::getenv("DISPLAY") && OnPath("xclip")) return {"xclip", "-selection", "clipboard", "-t", "image/png", "-i"};
    return {};
}

void Install() {
    Clipboard::Backend backend;
    backend.setText = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
    backend.getText = [] {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    };
    backend.setImage = CopyImage;
    Clipboard::SetBackend(std::move(backend));
}

void Uninstall() { Clipboard::SetBackend({}); }

}  // namespace platform::DesktopClipboard
