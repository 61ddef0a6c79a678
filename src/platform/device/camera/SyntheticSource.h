// The synthetic camera's pictures: four coloured quarters (red top left, green top right, blue
// bottom left, yellow bottom right, as the camera sees them) and a white marker that sweeps along
// the bottom edge, a step each picture, so the feed visibly runs.
#pragma once

#include <memory>

#include "platform/device/camera/CameraSource.h"
#include "platform/device/camera/WebCamTexture.h"

namespace platform::camera {

std::unique_ptr<Source> OpenSynthetic(const SyntheticCamera& camera);

}  // namespace platform::camera
