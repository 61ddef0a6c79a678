// CrackRotate: gives a decal a random roll when it comes into the scene.
#pragma once

#include "platform/scene/Component.h"

class CrackRotate : public platform::Component {
public:
    /// A whole number of degrees from 0 to 359 about the decal's own z axis.
    void OnEnable() override;
};
