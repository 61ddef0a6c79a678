// CamDrag: turns the view by the drag measured on a FixedTouchField, 0.2 degrees per pixel,
// in the normal view. The angles are neither limited nor wrapped.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class FixedTouchField;

class CamDrag : public platform::Component {
public:
    platform::Ref<FixedTouchField> touchField;  ///< set in the scene

    void Update() override;
    /// Adds the field's drag of this frame to the two angles.
    void CheckDrag();

    float yawDegrees() const { return dragYawDegrees; }
    float pitchDegrees() const { return dragPitchDegrees; }

private:
    static constexpr float DRAG_RATE = 0.2f;  // degrees per pixel
    float dragYawDegrees = 0;
    float dragPitchDegrees = 0;
};
