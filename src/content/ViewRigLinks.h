// Keeps the screen's canvases with the eyes: in split screen each listed canvas is drawn by each
// eye inside its half (bent by its lens) and laid out to the half's width, else over the whole
// screen as built; the drift button shows only while the head is tracked, the joystick button
// only while a joystick is connected (whose stored mapping is loaded when it comes). Part of the
// view rig (ViewRig.h).
#pragma once

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"

namespace zentara {

class ViewRigLinks : public platform::Component {
public:
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<platform::Camera> vrCamera;
    std::vector<platform::Ref<platform::Canvas>> eyeCanvases;
    platform::Ref<platform::Component> headTracking;     ///< the head's GyroControl
    platform::Ref<platform::GameObject> headTrackedOnly;  ///< shown while headTracking is on
    platform::Ref<platform::GameObject> joystickOnly;     ///< shown while a joystick is connected

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<float> builtMatch_;  // each canvas's scaler blend as built
    std::string joystick_;           // the joystick whose mapping is loaded
};

}  // namespace zentara
