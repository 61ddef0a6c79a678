/*
 * Sums the touch drag into yaw and pitch and, outside the head-tracked views, sets the local
 * rotation from those sums each frame.
 */
#include "xr/CamDrag.h"

#include "persistence/XRSaveManager.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"
#include "xr/FixedTouchField.h"

using namespace platform;

void CamDrag::Update() {
    const auto& view = Quorin::XR::SaveManager::Instance->state;
    if (view.vrModeOn || view.arModeOn) return;  // head-tracked views: the drag is dropped, not kept
    CheckDrag();
    // Set from the totals, not added: 50 pixels of drag in y make 10 degrees, applied as -10.
    transform().SetLocalRotation(Quaternion::Euler(-dragPitchDegrees, dragYawDegrees, 0));
}

void CamDrag::CheckDrag() {
    dragYawDegrees += touchField->TouchDist.x * DRAG_RATE;
    dragPitchDegrees += touchField->TouchDist.y * DRAG_RATE;
}
