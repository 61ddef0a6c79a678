// ModeSelector: puts the scene's four cameras, its lens corrections and its scenery into one of the
// four view configurations (Gyro, also the normal view; VR split screen; AR over the live camera
// picture; AV, AR in split screen) and stores the view flags. Its scene start applies the saved mode.
#pragma once

#include <vector>

#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "xr/ARMode.h"
#include "xr/LensCorrection.h"

namespace Quorin::XR {

class ModeSelector : public platform::Component {
public:
    /// The newest selector; no persistence across scenes.
    static inline platform::Ref<ModeSelector> instance;

    // All set in the scene.
    platform::Ref<ARMode> arMode;
    platform::Ref<platform::Camera> mainCamera;   ///< the 3D scene; the right eye in split screen
    platform::Ref<platform::Camera> vrCamera;     ///< the second 3D camera; the left eye
    platform::Ref<platform::Camera> arCamera;     ///< the camera picture; the right eye in AV
    platform::Ref<platform::Camera> arvrCamera;   ///< the camera picture for the left eye in AV
    platform::Ref<platform::GameObject> vrCamObject;  ///< active only in split screen
    std::vector<platform::Ref<platform::GameObject>> nonARObjects;  ///< hidden over the camera picture
    platform::Ref<LensCorrection> mainLensCorrection;
    platform::Ref<LensCorrection> vrLensCorrection;
    bool useSkybox = true;  ///< the 3D cameras clear to the sky (else a solid colour) in Gyro and VR

    void Awake() override { instance = this; }
    void Start() override;

    void OnSelectGyroMode();
    void OnSelectVRMode();
    void OnSelectARMode();
    void OnSelectAVMode();
    void EnableNonARObjects();
    void DisableNonARObjects();

private:
    struct Configuration;
    void Apply(const Configuration& mode);
    platform::Routine StartUpCo();
};

}  // namespace Quorin::XR
