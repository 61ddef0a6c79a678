#include "content/ViewRigLinks.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/CanvasScaler.h"
#include "xr/JoystickInput.h"

using namespace platform;

namespace zentara {

void ViewRigLinks::Start() {
    for (auto& canvas : eyeCanvases) {
        const CanvasScaler* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
        // Pushes 0 even for a null canvas or one without a scaler, so index i means the same
        // canvas in both lists.
        builtMatch_.push_back(scaler ? scaler->matchWidthOrHeight : 0.0f);
    }
}

// An eye is half as wide as the screen: laid out by width, the screen's rows still fit across.
void ViewRigLinks::LateUpdate() {
    const bool split = vrCamera && vrCamera->isActiveAndEnabled();
    for (std::size_t i = 0; i < eyeCanvases.size(); ++i) {
        Canvas* canvas = eyeCanvases[i].get();
        if (!canvas) continue;
        canvas->renderMode = split ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay;
        canvas->worldCamera = mainCamera;
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        if (!scaler || i >= builtMatch_.size()) continue;
        // Out of split screen the canvas fits the screen again: by its screen-fit rule where it has one.
        auto* fit = canvas->GetComponent<Quorin::UI::CanvasScaler>();
        if (split) scaler->matchWidthOrHeight = 0.0f;
        else if (fit) fit->Fit();
        else scaler->matchWidthOrHeight = builtMatch_[i];
    }
    if (headTrackedOnly) {
        const bool tracked = headTracking && headTracking->enabled();
        if (headTrackedOnly->activeSelf() != tracked) headTrackedOnly->SetActive(tracked);
    }
    const std::string joystick = Quorin::XR::JoystickInput::currentJoystickName();
    if (joystick != joystick_) {
        joystick_ = joystick;
        if (!joystick.empty()) Quorin::XR::JoystickInput::LoadJoystickPrefs();
    }
    if (joystickOnly && joystickOnly->activeSelf() != !joystick.empty()) joystickOnly->SetActive(!joystick.empty());
}

}  // namespace zentara
