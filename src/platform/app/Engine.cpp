#include "platform/app/Engine.h"

#include "platform/app/MainLoop.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Application.h"
#include "platform/device/Clipboard.h"
#include "platform/device/XRDevice.h"
#include "platform/device/camera/WebCamTexture.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Random.h"
#include "platform/net/Http.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/scene/World.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NativeShare.h"
#include "platform/services/Permission.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace platform::Engine {

void Init() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Systems join the loop here, once each.
    // Input first: every later hook and step sees this frame's input; the UI routes it at once.
    MainLoop::AddPollHook(InputFeed::BeginFrame);
    MainLoop::AddPollHook(EventSystem::ProcessFrame);
    MainLoop::AddPollHook(WebCamTexture::PollAll);
    MainLoop::AddPollHook(AdNetwork::Poll);
    MainLoop::AddPollHook(LocalNotifications::Poll);  // reminders that came due
    MainLoop::AddPollHook(Http::Poll);  // finished requests resume their routines in step 4
    MainLoop::AddPhysicsStepHook(Physics::Step);
}

namespace {

// What Shutdown tears down, in order: the objects first, while the systems they use still work.
constexpr void (*kTearDown[])() = {
    SceneLoop::Reset,  // every object destroyed, then the scene registry and routines
    ScreenTakeover::Reset,
    InputFeed::Reset,
    EventSystem::ResetForTests,
    Audio::ResetForTests,
    Graphics::ResetForTests,
    Rendering::ResetForTests,
    Physics::ResetForTests,
    Scheduler::Reset,
    MainLoop::ResetForTests,
    Time::Reset,
    Clock::Unfix,
    [] { Random::InitState(0x5eed2026u); },
    Application::ResetForTests,
    Screen::ResetForTests,
    XRDevice::ResetForTests,
    WebCamTexture::ResetForTests,
    AdNetwork::ResetForTests,
    Permission::ResetForTests,
    LocalNotifications::ResetForTests,
    ShareSheet::ResetForTests,
    Clipboard::ResetForTests,
    Http::AbortAll,
};

}  // namespace

void Shutdown() {
    for (auto tearDown : kTearDown) tearDown();
}

}  // namespace platform::Engine
