// Scales a screen-space canvas laid out for a reference resolution: the scale factor blends, on
// a logarithmic scale, between matching the screen's width (0) and its height (1).
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches width, 1 height; values between blend. Clamped to 0..1 when used.
    float matchWidthOrHeight = 0.0f;
    /// Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// Screen pixels per canvas unit for a screen of that size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    /// For the current Screen::width/height.
    float computedScaleFactor() const;
};

}  // namespace platform
