#include "platform/app/Engine.h"

#include "platform/app/MainLoop.h"
#include "platform/device/Application.h"
#include "platform/math/Random.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/services/AdNetwork.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace platform::Engine {

void Init() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Systems join the loop here, once each.
    MainLoop::AddPollHook(AdNetwork::Poll);
}

void ResetForTests() {
    SceneLoop::Reset();
    Scheduler::Reset();
    MainLoop::ResetForTests();
    Time::Reset();
    Clock::Unfix();
    Random::InitState(0x5eed2026u);
    Application::ResetForTests();
    Screen::ResetForTests();
    AdNetwork::ResetForTests();
}

}  // namespace platform::Engine
