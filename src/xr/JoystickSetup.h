// JoystickSetup: the joystick setup wizard, on the root of its template (beside a canvas). It shows
// one step at a time (picture and instruction), scans once a frame until the player moves or
// presses something, shows the check mark for a second of game time and goes on; after the last
// step, or on its close button, it destroys itself. Every learned step is saved at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "xr/JoystickInput.h"

namespace Quorin::XR {

class JoystickSetup : public platform::Component {
public:
    std::shared_ptr<platform::Texture> pressKeyTex;      ///< default picture of button steps
    std::shared_ptr<platform::Texture> moveJoystickTex;  ///< default picture of axis steps
    platform::Ref<platform::RawImage> picture;
    platform::Ref<platform::Text> desc;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::RawImage> checkMark;         ///< white, alpha 0 hidden, 1 shown
    /// Shown when there is nothing to teach.
    static constexpr const char* kNoSteps = "This joystick needs no setup here.";

    void SetControl(JoystickInput::Axis axis, const std::string& description, std::shared_ptr<platform::Texture> tex);
    void SetControl(JoystickInput::Axis axis, bool checkAxisDirection, const std::string& description,
                    std::shared_ptr<platform::Texture> tex);
    void SetControl(JoystickInput::Button button, const std::string& description, std::shared_ptr<platform::Texture> tex);
    void StartSetup();
    void SetTitle(const std::string& titleText);
    void ClearControls();
    void OnClickClose();

    void Start() override { Init(); }
    void Update() override;

    int stepCount() const { return static_cast<int>(typeOfControl.size()); }
    int currentStep() const { return currentControl; }
    bool isScanning() const { return scanning; }

private:
    void Init();
    void SetUI();
    void NextControl();
    void AddStep(int kind, int control, const std::string& description, std::shared_ptr<platform::Texture> tex);
    void ShowCheckMark(bool shown);

    std::vector<int> typeOfControl;  // 0 axis, 1 button, 2 axis forward, 3 axis backward
    std::vector<int> controlNumToSetup;
    std::vector<std::string> controlDescription;
    std::vector<std::shared_ptr<platform::Texture>> textures;
    bool initialized = false;
    bool scanning = false;
    int currentControl = 0;
};

/// SetupJoystick: the scene's button that opens the setup (nothing while one is open).
class SetupJoystick : public platform::Component {
public:
    void JoystickSetup();
};

}  // namespace Quorin::XR
