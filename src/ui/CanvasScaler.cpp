/*
 * Chooses whether the UI scales by width or height, again after each change of screen size.
 */
#include "ui/CanvasScaler.h"

#include "platform/device/Application.h"
#include "platform/ui/CanvasScaler.h"

namespace Quorin::UI {

void CanvasScaler::Start() { Fit(); }

void CanvasScaler::Update() {
    if (platform::Screen::width != fittedWidth_ || platform::Screen::height != fittedHeight_) Fit();
}

void CanvasScaler::Fit() {
    // Recorded before the size check, so an empty screen is not retried until its size changes.
    fittedWidth_ = platform::Screen::width;
    fittedHeight_ = platform::Screen::height;
    if (fittedWidth_ <= 0 || fittedHeight_ <= 0) return;
    thisScreenRatio = static_cast<float>(fittedWidth_) / static_cast<float>(fittedHeight_);
    auto* scaler = GetComponent<platform::CanvasScaler>();
    // 1920x1200 has a ratio of 1.6 and matches width; 2560x1080, about 2.37, matches height.
    if (scaler) scaler->matchWidthOrHeight = thisScreenRatio >= refScreenRatio ? matchHeight : matchWidth;
}

}  // namespace Quorin::UI
