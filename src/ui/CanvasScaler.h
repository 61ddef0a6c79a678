// Fits a screen-space UI laid out for 16:9 to the screen: screens at least as wide as 16:9 scale
// the UI by height, narrower ones by width, so the 16:9 layout always fits whole. Set when the
// scene starts and again whenever the window changes size (a resize, full screen).
#pragma once

#include "platform/scene/Component.h"

namespace Quorin::UI {

class CanvasScaler : public platform::Component {
public:
    /// Sets the blend of the platform's scaler on the same object.
    void Start() override;
    /// Sets it again after the screen changed size.
    void Update() override;

    /// Sets the blend for the screen as it is now.
    void Fit();

    float screenRatio() const { return thisScreenRatio; }

private:

    float refScreenRatio = 16.0f / 9.0f;
    float thisScreenRatio = 16.0f / 9.0f;
    float matchWidth = 0;
    float matchHeight = 1;
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace Quorin::UI
