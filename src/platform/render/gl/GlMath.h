// The engine's transforms as glm matrices. The engine's axes are left-handed (z forward);
// the view matrix flips z so that OpenGL's right-handed clip space sees the same picture.
#pragma once

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
class Camera;
}

namespace platform::gl {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }

/// Translation, rotation and scale of the object in the world.
glm::mat4 WorldMatrix(const Transform& transform);

struct CameraMatrices {
    glm::mat4 view{1}, projection{1}, viewProjection{1};
    glm::vec3 position{0};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};

/// The matrices of the camera for a viewport of the given aspect (width / height).
CameraMatrices MatricesOf(const Camera& camera, float aspect);

}  // namespace platform::gl
