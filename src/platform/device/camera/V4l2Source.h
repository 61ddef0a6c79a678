// Webcams through the kernel's V4L2 interface: the capture devices under /dev/video*, and a
// source that streams one of them (MJPEG where the camera offers it, else YUYV) on a thread of
// its own, decoding each picture there so the game's frame never waits for the camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/camera/CameraSource.h"

namespace platform::camera {

struct V4l2Device {
    std::string path;  // "/dev/video0"
    std::string name;  // the card name the driver reports
};

/// The video capture devices present now, by path order.
std::vector<V4l2Device> ListV4l2Devices();
/// Opens and starts streaming at about the size asked for; nullptr with a reason when it cannot.
std::unique_ptr<Source> OpenV4l2(const std::string& path, int width, int height, std::string* error);

}  // namespace platform::camera
