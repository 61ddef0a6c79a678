#include "xr/RotateWithCamera.h"

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using namespace platform;

namespace Quorin::XR {

void RotateWithCamera::Start() {
    m_DistanceFromCamera = Vector3::Distance(m_UIElement->position(), m_Camera->position());
}

void RotateWithCamera::Update() {
    // The element's forward points away from the camera, so its drawn face looks at it.
    if (m_LookatCamera) m_UIElement->SetRotation(Quaternion::LookRotation(m_UIElement->position() - m_Camera->position()));
    if (!m_RotateWithCamera) return;
    Vector3 flat = m_Camera->forward();
    flat.y = 0;  // onto the horizontal plane
    flat = flat.normalized();
    const Vector3 target = m_Camera->position() + flat * m_DistanceFromCamera;
    const Vector3 p = Vector3::Lerp(m_UIElement->position(), target, m_FollowSpeed * Time::unscaledDeltaTime);
    m_UIElement->SetPosition({p.x, m_UIElement->position().y, p.z});
}

}  // namespace Quorin::XR
