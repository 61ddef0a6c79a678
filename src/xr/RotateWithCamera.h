// RotateWithCamera: keeps a world-space UI panel facing the camera and, when asked, in front of
// it: the panel follows the camera's heading around it at its first distance, keeping its height,
// on real time (so it follows in a paused game too).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Quorin::XR {

class RotateWithCamera : public platform::Component {
public:
    // Set in the scene.
    bool m_LookatCamera = true;
    platform::Ref<platform::Transform> m_UIElement;
    platform::Ref<platform::Transform> m_Camera;
    bool m_RotateWithCamera = false;
    float m_FollowSpeed = 10;

    void Start() override;
    void Update() override;

private:
    float m_DistanceFromCamera = 0;
};

}  // namespace Quorin::XR
