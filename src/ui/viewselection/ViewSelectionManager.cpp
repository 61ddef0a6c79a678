/*
 * Turns a tapped view into saved settings and a fade to the home scene. Every choice ends in
 * Choose, which writes the head-tracking flag to the main record and the VR and AR flags to the XR
 * record. The camera views get there only if access is already granted; otherwise a routine asks
 * for it and ends.
 */
#include "ui/viewselection/ViewSelectionManager.h"

#include "analytics/CustomAnalytics.h"
#include "services/AudioManager.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/services/Permission.h"
#include "services/FadeManager.h"
#include "ui/Pages.h"

using namespace platform;

// The values follow the field order of View: head tracking, VR, AR, event name. AV is the one
// choice with all three flags on, and Normal the one with none.
void ViewSelectionManager::OnClickNormal() { Choose({false, false, false, "Normal"}); }
void ViewSelectionManager::OnClickGyro() { Choose({true, false, false, "Gyro"}); }
void ViewSelectionManager::OnClickVR() { Choose({true, true, false, "VR"}); }
void ViewSelectionManager::EnableAR() { Choose({true, false, true, "AR"}); }
void ViewSelectionManager::EnableAV() { Choose({true, true, true, "AV"}); }

void ViewSelectionManager::Choose(const View& view) {
    // Both records are written before the fade is asked for, because the home scene reads them as
    // it starts: this flag picks the visible menu, the XR flags the view mode.
    SaveManager::instance->state.gyroMode = view.gyroMode;
    SaveManager::instance->UpdateState();
    auto& xr = *Quorin::XR::SaveManager::Instance;
    xr.state.vrModeOn = view.vrModeOn;
    xr.state.arModeOn = view.arModeOn;
    xr.Save();
    xr.Load();
    AudioManager::instance->PlayButtonClick();
    FadeManager::instance->FadeOut(1);
    CustomAnalytics::LogEvent(view.eventName);
}

// Once access is granted the player taps the button again; the request alone chooses nothing.
void ViewSelectionManager::OnClickAR() {
    // Access is checked again on each tap, so one after a refusal asks again and one after a grant
    // goes straight to the choice.
    if (Permission::HasUserAuthorized(Permission::kCamera)) EnableAR();
    else StartRoutine(RequestPermissionAR());
}

void ViewSelectionManager::OnClickAV() {
    if (Permission::HasUserAuthorized(Permission::kCamera)) EnableAV();
    else StartRoutine(RequestPermissionAV());
}

// Not a coroutine itself: it hands back the routine that RequestCamera creates, and StartRoutine
// runs that one.
Routine ViewSelectionManager::RequestPermissionAR() { return RequestCamera(); }

Routine ViewSelectionManager::RequestPermissionAV() { return RequestCamera(); }

Routine ViewSelectionManager::RequestCamera() {
    auto request = Permission::Request(Permission::kCamera);
    // A named wait: GCC 12 destroys a lambda temporary inside a co_await expression twice.
    const WaitUntil answered{[request] { return request->isDone(); }};
    // The routine finishes once the request is done, granted or not, without reading the result.
    co_await answered;
}

void ViewSelectionManager::OnClickKavrik() {
    AudioManager::instance->PlayButtonClick();
    Pages::Open(Pages::kavrik);
    CustomAnalytics::LogEvent("Promo");
}

void ViewSelectionManager::OnClickSolvane() {
    AudioManager::instance->PlayButtonClick();
    Pages::Open(Pages::solvane);
    CustomAnalytics::LogEvent("Promo Solvane");
}

void ViewSelectionManager::Update() {
    // This screen is where the home menu's back key leads, so a further press leaves the app.
    if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}
