// ARMode: the live picture of the first back camera as the scene's background (the AR and AV
// views). It opens the camera once, the first time it is enabled, shows it on the background
// image, and every frame fits the image to the camera's aspect and turns and flips it back as the
// camera reports. With no back camera it stays idle, the background keeps what the scene gave it,
// and a toast tells the player that no camera was found.
#pragma once

#include <memory>

#include "platform/device/camera/WebCamTexture.h"
#include "platform/scene/Component.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"

namespace Quorin::XR {

class ARMode : public platform::Component {
public:
    platform::Ref<platform::RawImage> background;       ///< set in the scene
    platform::Ref<platform::AspectRatioFitter> fit;     ///< set in the scene (its style too)

    void Start() override;
    void Update() override;

    static constexpr const char* kNoCameraMessage = "No camera was found";

    /// The opened camera; null while idle.
    const std::shared_ptr<platform::WebCamTexture>& camera() const { return cam; }
    bool ready() const { return arReady; }

private:
    std::shared_ptr<platform::WebCamTexture> cam;
    bool arReady = false;
    bool tellNoCamera = false;  // at the first frame, once every toast of the scene has started
};

}  // namespace Quorin::XR
