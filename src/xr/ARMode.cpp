/*
 * Feeds a back camera's picture to the background image. Start opens the camera and sets arReady;
 * until that is set, Update does nothing beyond the one-time message.
 */
#include "xr/ARMode.h"

#include "platform/device/Application.h"
#include "platform/scene/Transform.h"
#include "ui/DisplayMessage.h"

using namespace platform;

namespace Quorin::XR {

void ARMode::Start() {
    for (const WebCamDevice& device : WebCamTexture::devices()) {
        // Front cameras are skipped and the loop stops at the first other one, so cam stays null
        // when there is none.
        if (device.isFrontFacing) continue;
        cam = WebCamTexture::Create(device.name, Screen::width, Screen::height);
        break;
    }
    if (!cam) {
        tellNoCamera = true;
        return;
    }
    cam->Play();
    background->texture = cam;
    arReady = true;
}

void ARMode::Update() {
    if (tellNoCamera && DisplayMessage::instance) DisplayMessage::instance->ShowMsg(kNoCameraMessage);
    tellNoCamera = false;
    if (!arReady) return;
    // The casts keep the fraction: 640 by 480 gives about 1.33, where integer division would give
    // 1.
    fit->aspectRatio = static_cast<float>(cam->width()) / static_cast<float>(cam->height());
    Transform& image = background->transform();
    image.SetLocalScale(cam->videoVerticallyMirrored() ? Vector3{1, -1, 1} : Vector3{1, 1, 1});
    image.SetLocalEulerAngles({0, 0, -static_cast<float>(cam->videoRotationAngle())});
}

}  // namespace Quorin::XR
