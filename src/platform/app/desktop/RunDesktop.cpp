/*
 * Owns the DesktopApp for one run and calls the hooks in a fixed order: start once, then
 * beforeFrame, RunFrame, firstPicture (first frame only) and afterFrame. The app is destroyed on
 * return, so hooks must not keep it.
 */
#include "platform/app/desktop/RunDesktop.h"

#include <cstdio>

#include "platform/time/Time.h"

namespace platform {

DesktopRunResult RunDesktop(const DesktopRun& run, std::string* message) {
    std::string why;
    std::unique_ptr<DesktopApp> app = DesktopApp::Open(run.window, &why);
    if (!app) {
        if (message) *message = why;
        return DesktopRunResult::NoDisplay;
    }
    if (run.start) run.start();
    for (long frame = 0; !app->quitRequested() && (!run.frames || frame < *run.frames); ++frame) {
        // Without a positive delta yet, beforeFrame is told 1/60 s, about 0.0167, instead of zero.
        const float last = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.0f / 60.0f;
        if (run.beforeFrame) run.beforeFrame(last);
        app->RunFrame();
        if (frame == 0 && run.firstPicture) run.firstPicture();
        if (run.afterFrame) run.afterFrame();
    }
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
