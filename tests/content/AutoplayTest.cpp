/*
 * Plays seeded games with autoplay on and measures how the view turns from frame to frame. A test
 * starts a session for one kind of view, steps it, and compares the eye's direction with the
 * positions of the pooled enemies. A small angle to the nearest enemy shows that it is being
 * tracked, and the largest turn in one frame shows that the turning speed is bounded. Start must
 * come before any frame or measurement, because there is no session until then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/GameSession.h"
#include "enemies/RoboHealth.h"
#include "gameplay/GameController.h"
#include "gameplay/HitTable.h"
#include "gameplay/ObjectsPooler.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"
#include "xr/CamDrag.h"

using namespace platform;

namespace zentara::test {
namespace {

class AutoplayTest : public EngineTest {
protected:
    AutoplayTest() { PlayerPrefs::Open(dir.path()); }
    ~AutoplayTest() override {
        // Ends the session while the store is still open. Left to its own destruction as a member,
        // it would outlive the Close below.
        session.reset();
        PlayerPrefs::Close();
    }
    void Start(ViewChoice view, int level = 2) {
        GameSetup setup;
        setup.level = level;
        setup.view = view;
        setup.seed = 21;
        setup.autoplay = true;
        session = std::make_unique<GameSession>(setup);
    }
    void Frame() {
        session->BeforeFrame(static_cast<float>(app.frameTime()));
        app.RunFrame();
        session->AfterFrame();
    }
    Transform& Eye() const { return GameController::instance->camDrag->transform(); }
    /// Degrees between the view and the nearest robot that can be hit; 180 when there is none.
    float OffTarget() const {
        // The angle follows the nearest robot, not the best-aimed one: with one robot 5 units away
        // at 40 degrees and another 20 units away at 1 degree, the result is 40.
        float best = 180, nearest = 1e9f;
        for (auto& copy : ObjectsPooler::instance->pooledObjectList) {
            if (!copy || !copy->activeInHierarchy() || !copy->GetComponent<RoboHealth>()) continue;
            // A robot whose collider is off cannot be hit, so it is no target. A copy with
            // RoboHealth must carry a collider on the same object, as it is used here without a
            // null test.
            if (!copy->GetComponent<Collider>()->enabled()) continue;
            const Vector3 to = copy->transform().position() - Eye().position();
            if (to.magnitude() < nearest) nearest = to.magnitude(), best = Vector3::Angle(Eye().forward(), to);
        }
        return best;
    }
    /// Degrees between the view and the nearest terrace enemy in sight (a collider the bullets
    /// can hurt through, its model shown); 180 when there is none.
    float OffTerraceTarget() const {
        float best = 180, nearest = 1e9f;
        for (auto& copy : ObjectsPooler::instance->pooledObjectList) {
            if (!copy || !copy->activeInHierarchy()) continue;
            // One enemy may have several colliders, and each one that leads to a hit target
            // competes as a separate point to aim at.
            for (Collider* c : copy->GetComponentsInChildren<Collider>()) {
                if (!c->enabled() || !FindHitTarget(c->gameObject())) continue;
                // The model is looked for below the collider first and then in the whole copy, so
                // a hit part without a mesh of its own is judged by its enemy's mesh.
                MeshRenderer* model = c->gameObject().GetComponentInChildren<MeshRenderer>(true);
                if (!model) model = copy->GetComponentInChildren<MeshRenderer>(true);
                if (!model || !model->gameObject().activeInHierarchy()) continue;
                // The collider's centre is local to its object, so it is turned into a world
                // position before the distance and angle are taken.
                const Vector3 to = c->transform().TransformPoint(c->center) - Eye().position();
                if (to.magnitude() < nearest) nearest = to.magnitude(), best = Vector3::Angle(Eye().forward(), to);
            }
        }
        return best;
    }
    /// Plays until a robot has been in view for a while; the largest turn of one frame, degrees.
    float PlayAndMeasureTurns(int frames) {
        // Each frame is compared with the one before it, not with the start. A slow turn through
        // 90 degrees therefore gives a small result, and a single jump gives a large one.
        float largest = 0;
        Vector3 before = Eye().forward();
        for (int i = 0; i < frames; ++i) {
            Frame();
            largest = std::max(largest, Vector3::Angle(before, Eye().forward()));
            before = Eye().forward();
        }
        return largest;
    }

    zentara::testing::TempDir dir;
    std::unique_ptr<GameSession> session;
};

TEST_F(AutoplayTest, NormalViewDragsAFingerAndTracksTheNearestRobotAtABoundedRate) {
    Start(ViewChoice::normal);
    bool touched = false;
    for (int i = 0; i < 5 && !touched; ++i) {
        Frame();
        touched = Input::touchCount() > 0;
    }
    EXPECT_TRUE(touched);
    const float largest = PlayAndMeasureTurns(4 * 50);
    // The turn rate is in degrees per second, so one frame may turn by the rate times the frame
    // time. The 0.05 degrees on top absorb rounding in the measured angle.
    EXPECT_LE(largest, Autoplay{}.maxTurnRate * app.frameTime() + 0.05f);
    EXPECT_GT(largest, 0.5f);  // it did turn
    EXPECT_LT(OffTarget(), 4.0f);
    EXPECT_NE(GameController::instance->camDrag->yawDegrees() + GameController::instance->camDrag->pitchDegrees(), 0);
}

// Waits for a first enemy, allows 150 frames to turn towards it, and then counts until the level
// yields a result or 15000 frames have passed.
TEST_F(AutoplayTest, OnTheTerraceItTracksTheNearestTerraceEnemyInSightAndClearsLevelOne) {
    Start(ViewChoice::normal, 1);
    ASSERT_TRUE(RunUntil([&] { return OffTerraceTarget() < 180; }, 20 * 50));
    // Once it has turned to the first enemy it keeps the nearest one in its sights, most frames.
    PlayAndMeasureTurns(3 * 50);
    int onTarget = 0, frames = 0;
    while (session->results().empty() && frames < 300 * 50) {
        Frame();
        ++frames;
        // With nothing in sight the angle is 180, so such a frame counts as off target. The count
        // must still exceed half of the frames, gaps between enemies included.
        onTarget += OffTerraceTarget() < 4.0f;
    }
    ASSERT_EQ(session->results().size(), 1u);
    EXPECT_TRUE(session->results().front().win);
    EXPECT_GT(onTarget, frames / 2);
}

// Here the turning goes through the head tracker, so there must be no finger on the screen. The
// eye's local rotation has to equal the tracker's exactly, while the turn limit and the aim
// tolerance are the same as for dragging.
TEST_F(AutoplayTest, GyroViewTurnsTheHeadThatTheGameReads) {
    Start(ViewChoice::gyro);
    const float largest = PlayAndMeasureTurns(4 * 50);
    EXPECT_TRUE(HeadTracker::isTracking());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Eye().localRotation(), HeadTracker::rotation());
    EXPECT_LE(largest, Autoplay{}.maxTurnRate * app.frameTime() + 0.05f);
    EXPECT_LT(OffTarget(), 4.0f);
}

}  // namespace
}  // namespace zentara::test
