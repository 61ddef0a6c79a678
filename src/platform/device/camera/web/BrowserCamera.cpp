// The web build's camera: the phone's back camera through getUserMedia (facingMode
// "environment"; the browser asks the player itself), in place of the V4L2 devices. Each
// picture is drawn from the page's hidden video element into a canvas and read back as RGBA
// (WebPage.js).
#include <emscripten.h>

#include "platform/device/camera/CameraSource.h"
#include "platform/device/camera/V4l2Source.h"

namespace platform::camera {
namespace {

constexpr const char* kBackCamera = "browser:environment";

class BrowserCamera : public Source {
public:
    BrowserCamera(int width, int height) { EM_ASM({ Module.zentaraPage.cameraOpen($0, $1); }, width, height); }
    ~BrowserCamera() override { EM_ASM({ Module.zentaraPage.cameraClose(); }); }

    bool TakeFrame(Frame& frame) override {
        const int width = EM_ASM_INT({ return Module.zentaraPage.cameraNewWidth(); });
        const int height = EM_ASM_INT({ return Module.zentaraPage.cameraHeight(); });
        if (width <= 0 || height <= 0) return false;
        frame.width = width;
        frame.height = height;
        frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        // Rows bottom to top, as textures keep them.
        EM_ASM({ Module.zentaraPage.cameraRead($0, $1, $2); }, frame.rgba.data(), width, height);
        return true;
    }
};

}  // namespace

std::vector<V4l2Device> ListV4l2Devices() {
    const bool present = EM_ASM_INT({ return navigator.mediaDevices && navigator.mediaDevices.getUserMedia ? 1 : 0; });
    if (!present) return {};
    return {{kBackCamera, "Back camera"}};
}

std::unique_ptr<Source> OpenV4l2(const std::string& path, int width, int height, std::string* error) {
    if (path != kBackCamera) {
        if (error) *error = "no camera at " + path;
        return nullptr;
    }
    return std::make_unique<BrowserCamera>(width > 0 ? width : 640, height > 0 ? height : 480);
}

}  // namespace platform::camera
