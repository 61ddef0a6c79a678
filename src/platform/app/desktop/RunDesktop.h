// The game's run in a window: opens the desktop app, lets the caller build the first scene,
// runs frames until the player quits (or a frame count), and writes the last frame as PNG
// when asked.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/app/desktop/DesktopApp.h"

namespace platform {

struct DesktopRun {
    DesktopOptions window;
    /// Stop after this many frames (automation); none: until the player quits.
    std::optional<long> frames;
    /// Write the last drawn frame here when the run ends.
    std::string screenshotPath;
    /// Runs once the window and the engine are up (load the first scene there).
    std::function<void()> start;
    /// Around every frame; beforeFrame is told the length of the frame before.
    std::function<void(float seconds)> beforeFrame;
    std::function<void()> afterFrame;
    /// Once, right after the first frame was presented in the window.
    std::function<void()> firstPicture;
};

enum class DesktopRunResult { Finished, NoDisplay, Failed };

/// NoDisplay (with the reason in *message) means nothing was opened: run headless instead.
/// Failed means the run went but the screenshot could not be written (reason in *message).
DesktopRunResult RunDesktop(const DesktopRun& run, std::string* message);

}  // namespace platform
