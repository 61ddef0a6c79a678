/*
 * Each OnSelect method hands Apply one row of settings, and Apply writes that row to the cameras,
 * the lens components and the scenery before it stores the view flags. Every call writes every
 * setting, including those of cameras it switches off, so the modes can follow one another in any
 * order with nothing left over. StartUpCo picks the row from the saved flags one frame after Start
 * and goes through the same methods, so start-up saves as well.
 */
#include "xr/ModeSelector.h"

#include "persistence/XRSaveManager.h"
#include "platform/device/XRDevice.h"

using namespace platform;

namespace Quorin::XR {

// One column of the mode table.
struct ModeSelector::Configuration {
    bool splitScreen;       // vrCamObject active, vrCamera enabled
    bool cameraPicture;     // nonARObjects hidden, arMode and arCamera enabled, depth-only clearing
    bool arvrCamera;
    Rect mainRect, vrRect, arRect, arvrRect;
    float fieldOfView;
    float mainStrength, vrStrength;
    bool vrModeOn, arModeOn;
};

namespace {
// The halves keep the full width and are only shifted: x 0.5 spans 0.5 to 1.5, of which 0.5 to 1
// lies in the window, and x -0.5 leaves 0 to 0.5.
constexpr Rect kFull{0, 0, 1, 1}, kRightHalf{0.5f, 0, 1, 1}, kLeftHalf{-0.5f, 0, 1, 1};
}

void ModeSelector::Start() { StartRoutine(StartUpCo()); }

Routine ModeSelector::StartUpCo() {
    co_await NextFrame();
    // Only the device's head tracking is used; the split screen is drawn by the game's cameras.
    XRDevice::Load("cardboard");
    const SaveState& view = SaveManager::Instance->state;
    // AV is stored as both flags, so it is tested first; the test below would take it for VR.
    if (view.vrModeOn && view.arModeOn) OnSelectAVMode();
    else if (view.vrModeOn) OnSelectVRMode();
    else if (view.arModeOn) OnSelectARMode();
    else OnSelectGyroMode();
}

void ModeSelector::OnSelectGyroMode() {
    Apply({false, false, false, kFull, kLeftHalf, kFull, kLeftHalf, 60, 0.1f, 0.6f, false, false});
}

void ModeSelector::OnSelectVRMode() {
    Apply({true, false, false, kRightHalf, kLeftHalf, kFull, kLeftHalf, 100, 0.6f, 0.6f, true, false});
}

void ModeSelector::OnSelectARMode() {
    Apply({false, true, false, kFull, kLeftHalf, kFull, kLeftHalf, 60, 0.0f, 0.6f, false, true});
}

void ModeSelector::OnSelectAVMode() {
    Apply({true, true, true, kRightHalf, kLeftHalf, kRightHalf, kLeftHalf, 100, 0.6f, 0.6f, true, true});
}

void ModeSelector::EnableNonARObjects() {
    for (auto& go : nonARObjects) go->SetActive(true);
}

void ModeSelector::DisableNonARObjects() {
    for (auto& go : nonARObjects) go->SetActive(false);
}

// The steps in their fixed order.
void ModeSelector::Apply(const Configuration& mode) {
    vrCamObject->SetActive(mode.splitScreen);
    if (mode.cameraPicture) DisableNonARObjects();
    else EnableNonARObjects();
    arMode->SetEnabled(mode.cameraPicture);

    mainCamera->SetEnabled(true);
    vrCamera->SetEnabled(mode.splitScreen);
    arCamera->SetEnabled(mode.cameraPicture);
    arvrCamera->SetEnabled(mode.arvrCamera);

    mainCamera->rect = mode.mainRect;
    vrCamera->rect = mode.vrRect;
    arCamera->rect = mode.arRect;
    arvrCamera->rect = mode.arvrRect;

    // Clearing depth alone keeps the colours already drawn, so the 3D scene does not wipe out the
    // camera picture; useSkybox has no say then.
    const CameraClearFlags clear = mode.cameraPicture ? CameraClearFlags::Depth
                                   : useSkybox       ? CameraClearFlags::Skybox
                                                     : CameraClearFlags::SolidColor;
    mainCamera->clearFlags = vrCamera->clearFlags = clear;
    mainCamera->fieldOfView = vrCamera->fieldOfView = mode.fieldOfView;

    mainLensCorrection->useDistortion = vrLensCorrection->useDistortion = true;
    mainLensCorrection->strengthX = mainLensCorrection->strengthY = mode.mainStrength;
    vrLensCorrection->strengthX = vrLensCorrection->strengthY = mode.vrStrength;
    // One view over the whole window has no headset lens to frame: its bent picture fills it.
    mainLensCorrection->fillScreen = !mode.splitScreen;
    vrLensCorrection->fillScreen = false;

    SaveManager& views = *SaveManager::Instance;
    views.state.useGyro = true;
    views.state.vrModeOn = mode.vrModeOn;
    views.state.arModeOn = mode.arModeOn;
    // Saved first, so that Load reads back the flags just set.
    views.Save();
    views.Load();
}

}  // namespace Quorin::XR
