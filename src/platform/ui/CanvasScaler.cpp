/*
 * Works out how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * ratios of the screen to the reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Application.h"
#include "platform/math/Mathf.h"

namespace platform {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero sizes out of the divisions and logarithms below.
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float byWidth = screenWidth / referenceResolution.x;
    const float byHeight = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending the logarithms makes 0.5 halfway between "twice as big" and "half as big".
    const float blend = Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), Mathf::Clamp01(matchWidthOrHeight));
    // A 3840 x 1080 screen against 1920 x 1080 gives ratios 2 and 1, logarithms 1 and 0; a match
    // of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(blend);
}

float CanvasScaler::computedScaleFactor() const { return ComputeScaleFactor(Screen::width, Screen::height); }

}  // namespace platform
