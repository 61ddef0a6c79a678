/*
 * Plays games inside the test process with the self-playing player and measures how it aims. The
 * fixture builds a GameSession, steps it frame by frame between its two hooks, and reads the
 * outcome from state the whole engine shares: the controller's camera, the object pool, the
 * touches and the head tracker. The tests compare the angle to the nearest target, and the turn
 * made in one frame, with the limits a default Autoplay carries. A session must be running before
 * the view and pool helpers are used, since they follow the live controller and pool.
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
#include "platform/render/Camera.h"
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
        // Members are destroyed only after this body, so without the reset the session would
        // outlive the closing of the store.
        session.reset();
        PlayerPrefs::Close();
    }
    void Start(ViewChoice view, int level = 2, AutoplayPlayer player = AutoplayPlayer::perfect) {
        GameSetup setup;
        setup.player = player;
        setup.level = level;
        setup.view = view;
        // One fixed seed for every session here, so choices drawn from it repeat from run to run.
        setup.seed = 21;
        setup.autoplay = true;
        session = std::make_unique<GameSession>(setup);
    }
    // Tests step through here and not through app.RunFrame alone, so the session gets its turn
    // before and after each engine frame.
    void Frame() {
        session->BeforeFrame(static_cast<float>(app.frameTime()));
        app.RunFrame();
        session->AfterFrame();
    }
    Transform& Eye() const { return GameController::instance->camDrag->transform(); }
    /// Degrees between the view and the nearest robot that can be hit; 180 when there is none.
    float OffTarget() const {
        // The angle belongs to the nearest robot, not to the best aimed one. With one robot 10
        // units away at 40 degrees and another 30 units away straight ahead, the answer is 40.
        float best = 180, nearest = 1e9f;
        for (auto& copy : ObjectsPooler::instance->pooledObjectList) {
            // The pool's list also has empty slots, inactive copies and objects that are no
            // robots. The null test must stay first, as the others read through the pointer.
            if (!copy || !copy->activeInHierarchy() || !copy->GetComponent<RoboHealth>()) continue;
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
            // An enemy may carry several colliders, and each is measured as a target of its own.
            for (Collider* c : copy->GetComponentsInChildren<Collider>()) {
                if (!c->enabled() || !FindHitTarget(c->gameObject())) continue;
                // The model is looked for from the collider's object downwards first, then in the
                // whole copy, for enemies that keep the two on separate branches.
                MeshRenderer* model = c->gameObject().GetComponentInChildren<MeshRenderer>(true);
                if (!model) model = copy->GetComponentInChildren<MeshRenderer>(true);
                if (!model || !model->gameObject().activeInHierarchy()) continue;
                // The centre is given in the collider's own space, so it is turned into a world
                // point before the eye's position is taken off.
                const Vector3 to = c->transform().TransformPoint(c->center) - Eye().position();
                if (to.magnitude() < nearest) nearest = to.magnitude(), best = Vector3::Angle(Eye().forward(), to);
            }
        }
        return best;
    }
    /// A robot that can be hit is on the main camera's picture.
    bool RobotOnScreen() const {
        for (auto& copy : ObjectsPooler::instance->pooledObjectList) {
            if (!copy || !copy->activeInHierarchy() || !copy->GetComponent<RoboHealth>()) continue;
            if (!copy->GetComponent<Collider>()->enabled()) continue;
            const Vector3 v = Camera::main()->WorldToViewportPoint(copy->transform().position());
            // Viewport x and y run from 0 to 1 across the picture and z is the depth. The depth
            // test is needed because a point behind the camera can still land between 0 and 1.
            // Only the robot's position counts, so one that shows just an edge may be missed.
            if (v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) return true;
        }
        return false;
    }
    int Score() const { return GameController::instance->score; }
    /// Plays until a robot has been in view for a while; the largest turn of one frame, degrees.
    float PlayAndMeasureTurns(int frames) {
        // Runs exactly the given number of frames. Only forward directions are compared, so a roll
        // about the view axis does not count as a turn.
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
    // The rate is in degrees a second, so times the frame's length it gives the most one frame may
    // turn; 0.05 is slack for rounding. A rate of 100 with frames of 0.02 s would allow 2.05
    // degrees.
    EXPECT_LE(largest, Autoplay{}.maxTurnRate * app.frameTime() + 0.05f);
    EXPECT_GT(largest, 0.5f);  // it did turn
    EXPECT_LT(OffTarget(), 4.0f);
    EXPECT_NE(GameController::instance->camDrag->yawDegrees() + GameController::instance->camDrag->pitchDegrees(), 0);
}

TEST_F(AutoplayTest, OnTheTerraceItTracksTheNearestTerraceEnemyInSightAndClearsLevelOne) {
    Start(ViewChoice::normal, 1);
    // 180 is the helper's answer for no target, so anything below it means an enemy is in sight.
    ASSERT_TRUE(RunUntil([&] { return OffTerraceTarget() < 180; }, 20 * 50));
    // Once it has turned to the first enemy it keeps the nearest one in its sights, most frames.
    PlayAndMeasureTurns(3 * 50);
    int onTarget = 0, frames = 0;
    // The frame limit turns a game that never ends into a failed check below instead of a hang.
    while (session->results().empty() && frames < 300 * 50) {
        Frame();
        ++frames;
        onTarget += OffTerraceTarget() < 4.0f;
    }
    ASSERT_EQ(session->results().size(), 1u);
    EXPECT_TRUE(session->results().front().win);
    // Half is enough, because frames without an enemy in sight return 180 and count as off target,
    // as do those spent turning to the next one.
    EXPECT_GT(onTarget, frames / 2);
}

TEST_F(AutoplayTest, GyroViewTurnsTheHeadThatTheGameReads) {
    Start(ViewChoice::gyro);
    const float largest = PlayAndMeasureTurns(4 * 50);
    EXPECT_TRUE(HeadTracker::isTracking());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Eye().localRotation(), HeadTracker::rotation());
    EXPECT_LE(largest, Autoplay{}.maxTurnRate * app.frameTime() + 0.05f);
    EXPECT_LT(OffTarget(), 4.0f);
}

TEST_F(AutoplayTest, TheHumanHitsOnlyAReactionTimeAfterARobotComesOnScreenAndTurnsAtAHandsSpeed) {
    Start(ViewChoice::normal, 2, AutoplayPlayer::human);
    int frame = 0, firstOnScreen = -1, firstHit = -1;
    float largest = 0;
    while (session->results().empty() && frame < 300 * 50) {
        // Until the scene has made its controller there is no view to read, so the world's forward
        // stands in as the direction to measure from.
        const Vector3 before = GameController::instance ? Eye().forward() : Vector3::forward();
        Frame();
        ++frame;
        if (!GameController::instance || !GameController::instance->camDrag) continue;
        largest = std::max(largest, Vector3::Angle(before, Eye().forward()));
        if (firstOnScreen < 0 && RobotOnScreen()) firstOnScreen = frame;
        if (firstHit < 0 && Score() > 0) firstHit = frame;
    }
    ASSERT_GE(firstOnScreen, 0);
    ASSERT_GT(firstHit, firstOnScreen);
    // Frames between sight and hit, times the frame's length, give seconds: seen at frame 100 and
    // hit at 130 with 0.02 s frames is 0.6 s.
    EXPECT_GE((firstHit - firstOnScreen) * app.frameTime(), Autoplay{}.reactionSeconds);
    EXPECT_LE(largest, Autoplay{}.hand.maxTurnRate() * app.frameTime() + 0.05f);
    ASSERT_EQ(session->results().size(), 1u);
    EXPECT_TRUE(session->results().front().win) << "a level-2 game is one a person wins";
}

// A camera that shows almost nothing: the human, who plays from the picture, has nothing to
// follow (the cross only crosses a robot by chance); the perfect player, who knows where every
// robot is, keeps on one most of the time all the same.
TEST_F(AutoplayTest, TheHumanSeesOnlyWhatTheCameraShows) {
    for (AutoplayPlayer player : {AutoplayPlayer::human, AutoplayPlayer::perfect}) {
        SCOPED_TRACE(std::string(AutoplayPlayerName(player)));
        // The old session goes before the engine is shut down, and the second player then starts
        // on a fresh engine.
        session.reset();
        Engine::Shutdown();
        Start(ViewChoice::normal, 2, player);
        int onTarget = 0, frames = 0;
        for (; frames < 20 * 50 && session->results().empty(); ++frames) {
            // Set again before every frame, since the main camera may not exist at first and a new
            // one would bring its own angle.
            if (Camera::main()) Camera::main()->fieldOfView = 0.2f;
            Frame();
            // The opening frames are left out, so the time taken to find a first robot does not
            // weigh on the share.
            if (frames > 5 * 50) onTarget += OffTarget() < 3.0f;
        }
        const float share = static_cast<float>(onTarget) / (frames - 5 * 50);
        if (player == AutoplayPlayer::human) EXPECT_LT(share, 0.1f);
        else EXPECT_GT(share, 0.5f);
    }
}

TEST(AutoplayPlayer, NamesReadBackAndOthersAreRefused) {
    for (AutoplayPlayer player : {AutoplayPlayer::perfect, AutoplayPlayer::human})
        EXPECT_EQ(AutoplayPlayerFromName(AutoplayPlayerName(player)), player);
    // Names match by exact case, and an unknown one gives no player rather than a default.
    EXPECT_EQ(AutoplayPlayerFromName("Human"), std::nullopt);
    EXPECT_EQ(AutoplayPlayerFromName(""), std::nullopt);
}

}  // namespace
}  // namespace zentara::test
