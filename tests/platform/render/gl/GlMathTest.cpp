// The renderer's matrices agree with the engine's own transforms and camera projection, so what
// is drawn is where the game (aiming, picking) thinks it is.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/gl/GlMath.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

class GlMathTest : public EngineTest {};

// The rotated child sits under a parent scaled unevenly, which shears it, and its own z scale of
// -1 mirrors it. A matrix built from one combined position, rotation and scale could not reproduce
// that, so the whole parent chain has to be multiplied.
TEST_F(GlMathTest, WorldMatrixMatchesTransformPointThroughRotatedScaledParents) {
    GameObject* a = Make("A");
    a->transform().SetLocalPosition({3, -2, 5});
    a->transform().SetLocalEulerAngles({20, 130, -15});
    a->transform().SetLocalScale({2, 0.5f, 1.5f});
    GameObject* b = Make("B", &a->transform());
    b->transform().SetLocalPosition({-1, 4, 0.5f});
    b->transform().SetLocalEulerAngles({-70, 10, 45});
    b->transform().SetLocalScale({0.3f, 3, -1});
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-0.5f, 0.25f, 4}}) {
        glm::vec4 drawn = gl::WorldMatrix(b->transform()) * glm::vec4(p.x, p.y, p.z, 1);
        Vector3 expected = b->transform().TransformPoint(p);
        EXPECT_NEAR(drawn.x, expected.x, 1e-4f);
        EXPECT_NEAR(drawn.y, expected.y, 1e-4f);
        EXPECT_NEAR(drawn.z, expected.z, 1e-4f);
    }
}

TEST_F(GlMathTest, ProjectionPutsPointsWhereTheCameraSaysTheyAre) {
    auto* camera = Make("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({1, 2, -3});
    camera->transform().SetEulerAngles({15, -40, 0});
    camera->fieldOfView = 70;
    gl::CameraMatrices m = gl::MatricesOf(*camera, camera->aspect());
    for (Vector3 w : {Vector3{0, 0, 5}, Vector3{-4, 3, 2}, Vector3{2, 1, 8}}) {
        Vector3 viewport = camera->WorldToViewportPoint(w);
        // A point behind the camera has a negative w, and dividing by it would flip the picture,
        // so the comparison is meaningful just for points in front.
        ASSERT_GT(viewport.z, 0);
        glm::vec4 clip = m.viewProjection * glm::vec4(w.x, w.y, w.z, 1);
        // Dividing by w gives coordinates from -1 to 1 across the view, and halving and shifting
        // maps them to the viewport's 0 to 1: -1 becomes 0 and 0 becomes 0.5.
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    }
}

}  // namespace
}  // namespace zentara::test
