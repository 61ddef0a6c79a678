// GyroControl: orients the head object by the head tracking of the device, unchanged, every frame.
// The split-screen views are drawn by the game's own cameras, so the device's own rendering is
// switched off before the first frame. While it is on, a desktop turns the head with the mouse
// without a button (mouse look).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Quorin::XR {

class GyroControl : public platform::Component {
public:
    /// The object to orient; the component's own object when unset.
    platform::Ref<platform::GameObject> head;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
};

}  // namespace Quorin::XR
