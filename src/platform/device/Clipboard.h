// The desktop clipboard: text through the window system (SDL on desktop) and PNG pictures
// through the desktop's clipboard tool where one is installed (wl-copy on Wayland, xclip on
// X11). Headless runs keep what was copied, for the tests to read.
#pragma once

#include <functional>
#include <string>

namespace platform::Clipboard {

void SetText(const std::string& text);
/// The clipboard's text; headless: the last text set.
std::string GetText();
/// Puts the PNG file's picture on the clipboard. False, with the reason in *why, when this
/// desktop has no way to hold a picture or the copy failed.
bool SetImage(const std::string& pngPath, std::string* why = nullptr);
/// Headless: the file of the last picture copied.
const std::string& copiedImagePath();

/// What a backend installs; a missing function leaves that part to the headless record.
struct Backend {
    std::function<void(const std::string&)> setText;
    std::function<std::string()> getText;
    std::function<bool(const std::string& pngPath, std::string* why)> setImage;
};
void SetBackend(Backend backend);
void ResetForTests();

}  // namespace platform::Clipboard
