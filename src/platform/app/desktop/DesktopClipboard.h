// The clipboard of the desktop backend: text through SDL, pictures through the desktop's own
// clipboard tool (wl-copy under Wayland, xclip under X11), started without a shell; and the
// folder opener beside it (xdg-open), which says when nothing could open the folder.
#pragma once

#include <string>
#include <vector>

namespace platform::DesktopClipboard {

/// Connects platform::Clipboard and Application::OpenFolder to this desktop; Uninstall goes back to the headless record.
void Install();
void Uninstall();
/// The command that copies a PNG file here (the file itself comes through standard input);
/// empty when the desktop has no picture clipboard tool.
std::vector<std::string> ImageCopyCommand();

}  // namespace platform::DesktopClipboard
