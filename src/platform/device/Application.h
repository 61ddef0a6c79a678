// The running app as the game sees it: quitting, the frame-rate target, opening URLs, focus.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Application {
public:
    /// Ends the run after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    /// Frames per second the desktop loop aims at; -1 means the platform default (60).
    static inline int targetFrameRate = -1;
    static bool isFocused() { return focused_; }

    /// Opens the page in the system's browser (desktop) or records it (headless).
    static void OpenURL(const std::string& url);
    /// Every URL opened so far in this run, oldest first.
    static const std::vector<std::string>& openedUrls() { return openedUrls_; }
    /// Set by the desktop backend; headless runs only record.
    static inline void (*urlOpener)(const std::string&) = nullptr;
    /// Shows a folder (its file:// address) in the desktop's file manager. False, with the reason
    /// in *why, when nothing could open it; headless runs record it with the URLs and say yes.
    static bool OpenFolder(const std::string& folderUrl, std::string* why = nullptr);
    /// Set by the desktop backend.
    static inline bool (*folderOpener)(const std::string& folderUrl, std::string* why) = nullptr;

    /// Hands a file the game wrote for the player (a screenshot) to them where the files of the
    /// game are out of their reach: the browser downloads it. False where the file stays where
    /// it was written (desktop, headless), which is already where the player finds it.
    static bool OfferFile(const std::string& path, const std::string& mimeType) {
        return fileOffer && fileOffer(path, mimeType);
    }
    /// Set by the web backend.
    static inline bool (*fileOffer)(const std::string& path, const std::string& mimeType) = nullptr;

    /// Engine: the backend reports focus changes through this.
    static void SetFocused(bool focused) { focused_ = focused; }
    static void ResetForTests();

private:
    static inline bool quitRequested_ = false;
    static inline bool focused_ = true;
    static inline std::vector<std::string> openedUrls_;
};

/// The screen the game draws on, in pixels, and whether it may dim.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    /// NeverSleep keeps the display awake while the game runs.
    static inline int sleepTimeout = SystemSetting;
    static void ResetForTests() {
        width = 1280;
        height = 720;
        dpi = 96.0f;
        sleepTimeout = SystemSetting;
    }
};

}  // namespace platform
