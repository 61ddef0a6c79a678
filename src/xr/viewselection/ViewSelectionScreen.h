// Sets up the view selection screen before its first frame: the profile panel while the player
// has no name, the view choices once they have one, and the views that need the rotation sensor
// only where the device has one; the card of the view in use carries its mark.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

class ViewSelectionScreen : public platform::Component {
public:
    platform::Ref<platform::GameObject> profile;        // the profile-entry panel
    platform::Ref<platform::GameObject> viewSelection;  // the view buttons
    std::vector<platform::Ref<platform::Button>> buttons;  // views that need the rotation sensor
    /// One mark per view card: normal, gyro, VR, AR, AV.
    std::vector<platform::Ref<platform::GameObject>> currentMarks;

    void Start() override;
};
