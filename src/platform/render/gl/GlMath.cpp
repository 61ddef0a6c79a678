/*
 * Builds world matrices by walking up the parents, and camera matrices from position and rotation
 * alone, so that scale in a camera's hierarchy does not distort its view.
 */
#include "platform/render/gl/GlMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace platform::gl {
namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    Quaternion q = t.localRotation();
    glm::mat4 m = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    m[3] = glm::vec4(ToGlm(t.localPosition()), 1.0f);
    // Scale is multiplied on the right, so points are scaled first, then rotated, then moved.
    return glm::scale(m, ToGlm(t.localScale()));
}

}  // namespace

glm::mat4 WorldMatrix(const Transform& transform) {
    glm::mat4 m = LocalMatrix(transform);
    for (const Transform* p = transform.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

CameraMatrices MatricesOf(const Camera& camera, float aspect) {
    CameraMatrices c;
    const Transform& t = camera.transform();
    Quaternion q = t.rotation();
    glm::mat4 world = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    c.right = glm::vec3(world[0]);
    c.up = glm::vec3(world[1]);
    c.forward = glm::vec3(world[2]);
    c.position = ToGlm(t.position());
    world[3] = glm::vec4(c.position, 1.0f);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    // The inverse brings points into camera space with z forward; the flip then gives the -z
    // forward that glm::perspective expects. A point 5 ahead ends at z = -5.
    c.view = flipZ * glm::inverse(world);
    c.projection = glm::perspective(glm::radians(camera.fieldOfView), aspect > 0 ? aspect : 1.0f,
                                    camera.nearClipPlane, camera.farClipPlane);
    c.viewProjection = c.projection * c.view;
    return c;
}

}  // namespace platform::gl
