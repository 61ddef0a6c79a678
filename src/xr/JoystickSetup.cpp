/*
 * Keeps the steps to teach in four parallel vectors, one entry each per step, with currentControl
 * as the shared index. Steps are added first, then StartSetup opens the canvas at step 0. From
 * there Update asks JoystickInput to scan for the current control, and a hit stops scanning until
 * the delayed NextControl either shows the following step or destroys the object.
 */
#include "xr/JoystickSetup.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace Quorin::XR {

void JoystickSetup::Init() {
    // Runs from Start and from AddStep, StartSetup and ClearControls, whichever comes first; the
    // flag keeps a later Start from wiping steps already added or hiding an open canvas.
    if (initialized) return;
    typeOfControl.clear();
    controlNumToSetup.clear();
    controlDescription.clear();
    textures.clear();
    if (auto* canvas = GetComponent<Canvas>()) canvas->SetEnabled(false);
    ShowCheckMark(false);
    initialized = true;
}

void JoystickSetup::AddStep(int kind, int control, const std::string& description, std::shared_ptr<Texture> tex) {
    Init();
    typeOfControl.push_back(kind);
    controlNumToSetup.push_back(control);
    controlDescription.push_back(description);
    // The default picture is picked now, so both default textures must be set before steps are
    // added.
    textures.push_back(tex ? std::move(tex) : kind == 1 ? pressKeyTex : moveJoystickTex);
}

void JoystickSetup::SetControl(JoystickInput::Axis axis, const std::string& description, std::shared_ptr<Texture> tex) {
    AddStep(0, static_cast<int>(axis), description, std::move(tex));
}

void JoystickSetup::SetControl(JoystickInput::Axis axis, bool checkAxisDirection, const std::string& description,
                               std::shared_ptr<Texture> tex) {
    // False means the backward direction (kind 3); a step that ignores direction is kind 0, from
    // the overload without the flag.
    AddStep(checkAxisDirection ? 2 : 3, static_cast<int>(axis), description, std::move(tex));
}

void JoystickSetup::SetControl(JoystickInput::Button button, const std::string& description, std::shared_ptr<Texture> tex) {
    AddStep(1, static_cast<int>(button), description, std::move(tex));
}

void JoystickSetup::StartSetup() {
    Init();
    scanning = true;
    currentControl = 0;
    if (auto* canvas = GetComponent<Canvas>()) canvas->SetEnabled(true);
    SetUI();
}

// With no steps there is nothing to scan: the wizard says so and waits for its close button.
void JoystickSetup::SetUI() {
    if (currentControl >= stepCount()) {
        scanning = false;
        if (picture) picture->texture = nullptr;
        if (desc) desc->text = kNoSteps;
        return;
    }
    if (picture) picture->texture = textures[currentControl];
    if (desc) desc->text = controlDescription[currentControl];
}

void JoystickSetup::Update() {
    if (!scanning || currentControl >= stepCount()) return;
    const int n = controlNumToSetup[currentControl];
    using Axis = JoystickInput::Axis;
    int found = -1;
    switch (typeOfControl[currentControl]) {
        case 0: found = JoystickInput::ScanAndSetupAxis(static_cast<Axis>(n)); break;
        case 1: found = JoystickInput::ScanAndSetupButton(static_cast<JoystickInput::Button>(n)); break;
        case 2: found = JoystickInput::ScanAndSetupAxisDir(static_cast<Axis>(n), true); break;
        case 3: found = JoystickInput::ScanAndSetupAxisDir(static_cast<Axis>(n), false); break;
        default: return;
    }
    // Index 0 is a valid find, so only -1 keeps the step open for another frame.
    if (found == -1) return;
    ShowCheckMark(true);
    // Pausing the scan keeps a control still held from queuing a second NextControl during the
    // wait.
    scanning = false;
    Invoke([this] { NextControl(); }, 1.0f);
}

void JoystickSetup::NextControl() {
    scanning = true;
    ShowCheckMark(false);
    currentControl += 1;
    // With 3 steps the index runs 0, 1, 2; on reaching 3 the wizard ends.
    if (currentControl < stepCount()) SetUI();
    else Destroy(&gameObject());
}

void JoystickSetup::SetTitle(const std::string& titleText) {
    if (title) title->text = titleText;
}

void JoystickSetup::ClearControls() {
    Init();
    typeOfControl.clear();
    controlNumToSetup.clear();
    controlDescription.clear();
    textures.clear();
}

void JoystickSetup::OnClickClose() { Destroy(&gameObject()); }

void JoystickSetup::ShowCheckMark(bool shown) {
    if (checkMark) checkMark->color = Color{1, 1, 1, shown ? 1.0f : 0.0f};
}

void SetupJoystick::JoystickSetup() {
    // StartSetup follows only a fresh creation, so a wizard already open keeps its current step.
    if (JoystickInput::InitializeJoystickSetup()) JoystickInput::joystickSetupGO->StartSetup();
}

}  // namespace Quorin::XR
