// ExampleCam: holds a camera's orbit controller and its image effects for the scene; it does
// nothing of its own.
#pragma once

#include <vector>

#include "platform/render/ImageEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ExampleCam : public platform::Component {
public:
    platform::Ref<platform::Component> mouseOrbit;                     ///< the orbit-camera controller
    std::vector<platform::Ref<platform::ImageEffect>> ImageEffectsList;  ///< created empty
};
