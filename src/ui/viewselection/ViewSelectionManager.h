// The buttons of the view selection screen: a view choice is written to both save records and
// the app fades to the home scene; the camera views first need camera access. Two more buttons
// open the store pages of the maker's other games. The back key quits the app here.
#pragma once

#include "platform/scene/Component.h"

class ViewSelectionManager : public platform::Component {
public:
    void OnClickNormal();
    void OnClickGyro();
    void OnClickVR();
    /// With camera access chooses AR at once; without it only asks for access.
    void OnClickAR();
    void OnClickAV();
    void EnableAR();
    void EnableAV();
    void OnClickKavrik();
    void OnClickSolvane();

    void Update() override;
    /// A pending permission request ends without effect.
    void OnDisable() override { StopAllRoutines(); }

    platform::Routine RequestPermissionAR();
    platform::Routine RequestPermissionAV();

private:
    struct View {
        bool gyroMode;
        bool vrModeOn;
        bool arModeOn;
        const char* eventName;
    };
    void Choose(const View& view);
    /// Asks for the camera and waits for the answer; the answer itself changes nothing here.
    platform::Routine RequestCamera();
};
