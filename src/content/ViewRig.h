// The view rig of a scene that offers the five views: the head with the main camera (the right
// eye in split screen) under the drift rotator (and, above it, the developers' fly-through, off
// unless the settings say dev.flyCamera), the second eye beside it, the two cameras that
// draw the live camera picture, the background canvas with ARMode, the lens corrections, the gaze
// pointer, the drift button, and the ModeSelector that puts them into the saved view. The head
// carries GyroControl and CamDrag, both off; the scene (its game controller) enables one.
//
//   ViewRig rig = BuildViewRig({&player->transform(), scenery, {hudCanvas}, touchField});
#pragma once

#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

class CamDrag;
class FixedTouchField;

namespace Quorin::XR {
class GyroControl;
class ModeSelector;
class VRRaycaster;
}  // namespace Quorin::XR

namespace zentara::Scenes {

struct ViewRigParts {
    /// The head's parent (the player); nullptr for the scene's root.
    platform::Transform* parent = nullptr;
    /// Scenery hidden over the camera picture.
    std::vector<platform::GameObject*> nonARObjects;
    /// Screen canvases that each eye shows for itself in split screen (the HUD).
    std::vector<platform::Canvas*> eyeCanvases;
    /// The drag field of the normal view (nullptr: no CamDrag on the head).
    FixedTouchField* touchField = nullptr;
    /// A dot at the centre of each eye for aiming the gaze (scenes without a crosshair of their own).
    bool reticle = true;
};

struct ViewRig {
    platform::GameObject* head = nullptr;       ///< the main camera's object, tagged "MainCamera"
    platform::Camera* mainCamera = nullptr;
    platform::Camera* vrCamera = nullptr;
    CamDrag* camDrag = nullptr;
    Quorin::XR::GyroControl* gyroControl = nullptr;
    Quorin::XR::ModeSelector* modeSelector = nullptr;
    Quorin::XR::VRRaycaster* gaze = nullptr;
};

/// Metres between the two eyes.
inline constexpr float kEyeDistance = 0.064f;
/// The layer of the camera picture: only the two AR cameras see it.
inline constexpr const char* kCameraPictureLayer = "ARBackground";

ViewRig BuildViewRig(const ViewRigParts& parts);

}  // namespace zentara::Scenes
