// An equirectangular panorama of a camera's surroundings: six square views (90° each, at the
// camera's position, turned by its heading only so the horizon stays level) drawn into render
// targets by a camera of the capture's own, then resampled into a picture twice as wide as high.
// The middle column looks along the camera's heading, the left and right edges behind it, the
// top row straight up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

namespace platform::PanoramaCapture {

/// The panorama, width × width / 2 pixels (width at least 8).
std::shared_ptr<Texture2D> CaptureTexture(int width, Camera& camera);
/// The panorama encoded as JPEG (or PNG when encodeAsJPEG is false).
std::vector<std::uint8_t> Capture(int width, bool encodeAsJPEG, Camera& camera);

}  // namespace platform::PanoramaCapture
