#include "platform/app/desktop/DesktopClipboard.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/app/desktop/DesktopProcess.h"
#include "platform/device/Application.h"
#include "platform/device/Clipboard.h"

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
    const pid_t pid = DesktopProcess::Start(command, inputPath, why);
    if (pid == 0) return false;
    if (DesktopProcess::Wait(pid) != 0) {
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

// xdg-open ends once the file manager has the folder, or at once when nothing can open it. Where
// it runs the file manager itself it goes on running: after a moment that counts as opened, and a
// thread waits for it so it leaves no zombie.
bool OpenFolder(const std::string& folderUrl, std::string* why) {
    const pid_t pid = DesktopProcess::Start({"xdg-open", folderUrl}, "/dev/null", why);
    if (pid == 0) return false;
    const int code = DesktopProcess::WaitUpTo(pid, 0.5);
    if (code == -2) std::thread([pid] { DesktopProcess::Wait(pid); }).detach();
    if (code == 0 || code == -2) return true;
    if (why) *why = "no program could open it (xdg-open ended with " + std::to_string(code) + ")";
    return false;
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
    Application::folderOpener = OpenFolder;
}

void Uninstall() {
    Clipboard::SetBackend({});
    Application::folderOpener = nullptr;
}

}  // namespace platform::DesktopClipboard
