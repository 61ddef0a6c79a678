#include "platform/app/desktop/RunDesktop.h"

#include <cstdio>

namespace platform {

DesktopRunResult RunDesktop(const DesktopRun& run, const std::function<void()>& start, std::string* message) {
    std::string why;
    std::unique_ptr<DesktopApp> app = DesktopApp::Open(run.window, &why);
    if (!app) {
        if (message) *message = why;
        return DesktopRunResult::NoDisplay;
    }
    if (start) start();
    for (long frame = 0; !app->quitRequested() && (!run.frames || frame < *run.frames); ++frame) app->RunFrame();
    if (!run.screenshotPath.empty()) {
        if (auto error = app->WriteScreenshot(run.screenshotPath)) {
            if (message) *message = *error;
            return DesktopRunResult::Failed;
        }
        std::printf("zentara: screenshot written to %s\n", run.screenshotPath.c_str());
    }
    return DesktopRunResult::Finished;
}

}  // namespace platform
