// Where a live camera texture gets its pictures: a V4L2 device or the synthetic camera. Internal
// to the camera feed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::camera {

/// One picture: RGBA, rows bottom to top (as textures keep them).
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

class Source {
public:
    virtual ~Source() = default;
    /// The newest picture since the last call, swapped into `frame`; false when none came.
    virtual bool TakeFrame(Frame& frame) = 0;
    /// How the camera says its picture lies: degrees to turn back, and upside down.
    virtual int rotationAngle() const { return 0; }
    virtual bool verticallyMirrored() const { return false; }
};

}  // namespace platform::camera
