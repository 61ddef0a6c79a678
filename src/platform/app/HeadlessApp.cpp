#include "platform/app/HeadlessApp.h"

#include <cmath>
#include <thread>

#include "platform/app/Engine.h"
#include "platform/app/MainLoop.h"
#include "platform/device/Application.h"
#include "platform/net/Http.h"
#include "platform/render/Camera.h"

namespace platform {

HeadlessApp::HeadlessApp(double frameSeconds) : frameSeconds_(frameSeconds) { Engine::Init(); }

// A second of the game's time after each request is played in wall time too: requests closer
// together than that are sent as far apart as a window sends them, so a headless run never
// sends more of them in a wall second than a window does in a second of play.
double HeadlessApp::BeginFrame() {
    using namespace std::chrono;
    if (followWallClock_) {
        if (const std::uint64_t sent = Http::Started(); sent != requestsSeen_) {
            requestsSeen_ = sent;
            pacedFrames_ = static_cast<long>(std::ceil(kPacedAfterRequestSeconds / frameSeconds_));
        }
        if (Http::Busy() || pacedFrames_ > 0) std::this_thread::sleep_until(lastFrame_ + duration<double>(frameSeconds_));
        if (pacedFrames_ > 0) --pacedFrames_;
    }
    lastFrame_ = steady_clock::now();
    return frameSeconds_;
}

void HeadlessApp::Render() { Rendering::RenderHeadless(); }

void HeadlessApp::RunFrame() {
    MainLoop::RunFrame(*this);
    ++framesRun_;
}

void HeadlessApp::RunFrames(int count) {
    for (int i = 0; i < count && !Application::quitRequested(); ++i) RunFrame();
}

bool HeadlessApp::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Application::quitRequested()) return pred();
        RunFrame();
        if (pred()) return true;
    }
    // pred is asked only after a frame, so a maxFrames of 0 gives false without calling it.
    return false;
}

}  // namespace platform
