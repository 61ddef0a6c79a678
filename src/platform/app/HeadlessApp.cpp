#include "platform/app/HeadlessApp.h"

#include <thread>

#include "platform/app/Engine.h"
#include "platform/app/MainLoop.h"
#include "platform/device/Application.h"
#include "platform/net/Http.h"
#include "platform/render/Camera.h"

namespace platform {

HeadlessApp::HeadlessApp(double frameSeconds) : frameSeconds_(frameSeconds) { Engine::Init(); }

double HeadlessApp::BeginFrame() {
    using namespace std::chrono;
    if (followWallClock_ && Http::Busy()) std::this_thread::sleep_until(lastFrame_ + duration<double>(frameSeconds_));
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
    return false;
}

}  // namespace platform
