/*
 * Picks which screen dimension drives the UI scale: 2400x1080 (2.22) matches height, 1920x1200
 * (1.6) matches width.
 */
#include "ui/CanvasScaler.h"

#include "platform/device/Application.h"
#include "platform/ui/CanvasScaler.h"

namespace Quorin::UI {

void CanvasScaler::Start() {
    // Cast first, since integer division would drop the fraction.
    thisScreenRatio = static_cast<float>(platform::Screen::width) / static_cast<float>(platform::Screen::height);
    GetComponent<platform::CanvasScaler>()->matchWidthOrHeight = thisScreenRatio >= refScreenRatio ? matchHeight : matchWidth;
}

}  // namespace Quorin::UI
