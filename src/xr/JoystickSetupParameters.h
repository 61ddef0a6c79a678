// JoystickSetupParameters: the controls a scene's joystick setup teaches, in order, with the
// picture and the instruction of each step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "xr/JoystickInput.h"

namespace Quorin::XR {

class JoystickSetupParameters : public platform::Component {
public:
    enum class CheckDirection { Disable = 0, CheckForward = 1, CheckBack = 2 };

    struct ParametersField {
        JoystickInput::Control controlToSetup = JoystickInput::Control::Horizontal1;  ///< 100 or more: a button
        CheckDirection checkDirection = CheckDirection::Disable;  ///< for an axis: teach its direction
        std::shared_ptr<platform::Texture> picture;               ///< none: the wizard's default
        std::string description;
    };

    std::string title;  ///< the wizard does not read it
    std::vector<ParametersField> controlsToSetup;
};

}  // namespace Quorin::XR
