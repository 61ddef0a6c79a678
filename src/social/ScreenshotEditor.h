// The development screenshot key: S draws the main camera into a render target for one frame
// and writes it as "Screenshot_<width>x<height>_<index>.png" into the Screenshots folder of the
// user's desktop (created when missing).
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

class ScreenshotEditor : public platform::Component {
public:
    /// Running number of the captures; the next file carries index + 1.
    int index = 0;

    void Update() override;
    platform::Routine TakeScreenshot();

    /// The desktop folder + "/Screenshots/".
    static std::string ScreenshotFolder();

private:
    platform::Ref<platform::Camera> cam;
};
