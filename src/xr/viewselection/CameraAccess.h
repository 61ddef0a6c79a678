// Camera access for the camera views, as the view selection screen asks for it.
#pragma once

#include "platform/routine/Routine.h"

namespace CameraAccess {

/// The player has granted the app the camera.
bool Granted();
/// Asks for the camera; the routine resumes once the player has answered.
platform::WaitUntil Request();

}  // namespace CameraAccess
