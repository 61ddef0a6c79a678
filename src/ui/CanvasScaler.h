// Fits a screen-space UI laid out for 16:9 to the screen once, when its scene starts: screens at
// least as wide as 16:9 scale the UI by height, narrower ones by width.
#pragma once

#include "platform/scene/Component.h"

namespace Quorin::UI {

class CanvasScaler : public platform::Component {
public:
    /// Sets the blend of the platform's scaler on the same object.
    void Start() override;

    float screenRatio() const { return thisScreenRatio; }

private:
    float refScreenRatio = 16.0f / 9.0f;
    float thisScreenRatio = 16.0f / 9.0f;
    float matchWidth = 0;
    float matchHeight = 1;
};

}  // namespace Quorin::UI
