// The home scene's head: in the views that show the world-space menu (every view but the normal
// touch view) it follows the head tracking and the gaze reticle shows; in the normal view it
// stays put under the screen-space menu.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace zentara {

class HeadTrackedMenu : public platform::Component {
public:
    platform::Ref<platform::Component> headTracking;  ///< the head's GyroControl
    platform::Ref<platform::GameObject> gaze;         ///< the reticle's canvas

    void Start() override;
};

}  // namespace zentara
