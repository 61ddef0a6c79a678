/*
 * Notes each address in one shared list before calling the opener a backend may have installed, so
 * a run without one still shows what was asked for.
 */
#include "platform/device/Application.h"

namespace platform {

void Application::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    if (urlOpener) urlOpener(url);
}

bool Application::OpenFolder(const std::string& folderUrl, std::string* why) {
    openedUrls_.push_back(folderUrl);
    return !folderOpener || folderOpener(folderUrl, why);
}

void Application::ResetForTests() {
    quitRequested_ = false;
    focused_ = true;
    openedUrls_.clear();
    targetFrameRate = -1;
}

}  // namespace platform
