// Keeps its RectTransform at an aspect ratio (width over height), by adjusting one side or by
// fitting inside / covering the parent. Applied on activation and after every Update.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class AspectRatioFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

}  // namespace platform
