/*
 * Runs coroutines on a component and checks in which frame, and at which point of it, they resume.
 * The usual path is a coroutine that sets a flag or counts steps, handed to `StartRoutine` on the
 * fixture's host, after which frames of a known length are run and the result is read. Waits on
 * scaled time follow `Time::timeScale`, and deactivating or destroying the host ends its routines,
 * while delayed calls made with `Invoke` outlast deactivation. Exact frame counts are part of what
 * is checked, so the frame time has to be set before the frames run.
 */
#include <gmock/gmock.h>

#include "platform/routine/Scheduler.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// Runs a body chosen by the test and logs what happens around it.
class Host : public Component {
public:
    std::vector<std::string> log;
    void LateUpdate() override { log.push_back("LateUpdate"); }

    Routine Steps(std::function<Routine(Host&)> body) { return body(*this); }
};

class Routines : public zentara::test::EngineTest {
protected:
    // Created after the base fixture is constructed and before the test body, so a test can use it
    // from its first line.
    Host* host = MakeWith<Host>("host");
    // Frames until `flag` turns true; returns how many ran (or -1 if it never did within max).
    int FramesUntil(const bool& flag, int max = 10000) {
        // The flag is read after each frame, so the count includes the frame that set it. A flag
        // already true beforehand would still be reported as 1.
        for (int i = 1; i <= max; ++i) {
            Frames(1);
            if (flag) return i;
        }
        return -1;
    }
};

// The wait is copied into the coroutine, but the flag is held by reference and must outlive the
// routine.
Routine SetAfterSeconds(bool& flag, double t) {
    co_await WaitSeconds(t);
    flag = true;
}

Routine SetAfterRealtime(bool& flag, double t) {
    co_await WaitRealtime(t);
    flag = true;
}

TEST_F(Routines, TheFirstStepRunsInsideStartRoutine) {
    int steps = 0;
    // A lambda's captures live in the lambda object and not in the coroutine it starts. The lambda
    // therefore has to stay in a named variable until the routine ends; calling a temporary one
    // would leave later steps with dangling captures.
    auto body = [&]() -> Routine {
        ++steps;
        co_await NextFrame{};
        ++steps;
    };
    RoutineHandle h = host->StartRoutine(body());
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.running());
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, ARoutineWithoutWaitsEndsInsideStartRoutine) {
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    RoutineHandle h = host->StartRoutine(body());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(h.running());
}

struct SecondsCase {
    double frame, wait;
    int expectedFrames;
};

class WaitSecondsTiming : public Routines, public testing::WithParamInterface<SecondsCase> {};

// With frames of 0.02, a wait of 0.03 is not reached at 0.02 but is at 0.04, hence 2 frames. Zero
// and negative waits still take one frame, and the wait of 45 seconds must end exactly at frame
// 2250, so rounding errors may not add up to a frame.
TEST_P(WaitSecondsTiming, ResumesInTheFirstFrameWhoseAccumulatedTimeReachesTheWait) {
    auto [frame, wait, expected] = GetParam();
    app.SetFrameTime(frame);
    bool done = false;
    host->StartRoutine(SetAfterSeconds(done, wait));
    EXPECT_EQ(FramesUntil(done), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WaitSecondsTiming,
                         testing::Values(SecondsCase{0.02, 0.0, 1}, SecondsCase{0.02, -0.5, 1},
                                         SecondsCase{0.02, 0.02, 1}, SecondsCase{0.02, 0.03, 2},
                                         SecondsCase{1.0 / 60, 1.0, 60}, SecondsCase{0.02, 45.0, 2250},
                                         SecondsCase{0.1, 0.25, 3}));

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    app.SetFrameTime(0.1);
    bool scaled = false, real = false, zero = false;
    host->StartRoutine(SetAfterSeconds(scaled, 0.5));
    host->StartRoutine(SetAfterSeconds(zero, 0.0));
    host->StartRoutine(SetAfterRealtime(real, 0.5));
    Time::timeScale = 0;
    // Ten frames of 0.1 are a full second of real time, twice what the realtime wait needs, while
    // scaled time stands still.
    Frames(10);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    EXPECT_FALSE(zero) << "even a zero wait never resumes at time scale 0";
    Time::timeScale = 1;
    Frames(1);
    EXPECT_TRUE(zero);
    EXPECT_FALSE(scaled);
    // One unfrozen frame has already counted 0.1 seconds, and four more bring the scaled wait to
    // its 0.5.
    Frames(4);
    EXPECT_TRUE(scaled);
}

TEST_F(Routines, HalfTimeScaleDoublesAScaledWait) {
    app.SetFrameTime(0.1);
    Time::timeScale = 0.5f;
    bool done = false;
    host->StartRoutine(SetAfterSeconds(done, 1.0));
    // Each frame of 0.1 counts for 0.05 at half speed, so 1 second takes 20 frames.
    EXPECT_EQ(FramesUntil(done), 20);
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesDisablingTheComponentDoesNot) {
    bool a = false, b = false;
    host->StartRoutine(SetAfterSeconds(a, 0.1));
    host->SetEnabled(false);
    Frames(10);
    EXPECT_TRUE(a) << "a disabled component's routine goes on";

    host->SetEnabled(true);
    RoutineHandle h = host->StartRoutine(SetAfterSeconds(b, 0.1));
    host->gameObject().SetActive(false);
    // Stopped inside `SetActive`, without waiting for a frame.
    EXPECT_FALSE(h.running());
    host->gameObject().SetActive(true);
    Frames(10);
    EXPECT_FALSE(b) << "a stopped routine does not come back on reactivation";
}

TEST_F(Routines, StartRoutineOnAnInactiveObjectDoesNothing) {
    host->gameObject().SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling `body()` just creates the suspended coroutine, and `StartRoutine` runs its first
    // step. Refused here, it returns an empty handle and the body never begins.
    EXPECT_FALSE(host->StartRoutine(body()));
    EXPECT_FALSE(ran);
}

TEST_F(Routines, StopRoutineAndStopAllRoutines) {
    bool a = false, b = false, c = false;
    RoutineHandle ha = host->StartRoutine(SetAfterSeconds(a, 0.1));
    host->StartRoutine(SetAfterSeconds(b, 0.1));
    // The second routine has the same host and the same wait, so its completion shows that
    // stopping by handle leaves the others alone.
    host->StopRoutine(ha);
    Frames(10);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    host->StartRoutine(SetAfterSeconds(c, 0.1));
    host->StopAllRoutines();
    Frames(10);
    EXPECT_FALSE(c);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    int steps = 0;
    auto body = [&]() -> Routine {
        ++steps;
        co_await NextFrame{};
        ++steps;
        // The routine is still executing when its object goes inactive, so it cannot be torn down
        // on the spot. It runs on to its next wait, which gives 3 steps, and the fourth never
        // comes.
        host->gameObject().SetActive(false);
        ++steps;  // the current step finishes
        co_await NextFrame{};
        ++steps;
    };
    host->StartRoutine(body());
    Frames(5);
    EXPECT_EQ(steps, 3);
}

TEST_F(Routines, DestroyedLocalsAreReleasedWhenARoutineIsStopped) {
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    // Nothing is captured and the pointer is passed by value, so after the move the coroutine
    // holds the sole reference. The weak pointer can then expire only when the coroutine's own
    // storage is destroyed.
    auto body = [](std::shared_ptr<int> held) -> Routine {
        co_await WaitSeconds(100);
        (void)held;
    };
    host->StartRoutine(body(std::move(token)));
    EXPECT_FALSE(watch.expired());
    Destroy(&host->gameObject());
    Frames(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdateOfTheSameFrame) {
    auto body = [this]() -> Routine {
        host->log.push_back("start");
        co_await EndOfFrame{};
        host->log.push_back("end of frame 1");
        // A second wait made at the end of a frame must hold until the end of the next one, not
        // resume within the same pass.
        co_await EndOfFrame{};
        host->log.push_back("end of frame 2");
    };
    Frames(1);
    host->log.clear();
    // Started outside a frame: the first end of frame is that of the next frame run.
    host->StartRoutine(body());
    Frames(2);
    EXPECT_THAT(host->log, ElementsAre("start", "LateUpdate", "end of frame 1", "LateUpdate", "end of frame 2"));
}

TEST_F(Routines, WaitUntilIsCheckedOncePerFrameFromTheNextFrame) {
    int checks = 0;
    bool gate = false, done = false;
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++checks;
            return gate;
        }};
        done = true;
    };
    host->StartRoutine(body());
    // Starting the routine reaches the wait without testing the condition.
    EXPECT_EQ(checks, 0);
    Frames(3);
    EXPECT_EQ(checks, 3);
    gate = true;
    Frames(1);
    EXPECT_TRUE(done);
}

// The child's first step runs as soon as the parent awaits it, and the parent goes on only after
// the child's last step.
TEST_F(Routines, AwaitingAChildRoutineResumesAfterItEnds) {
    std::vector<std::string> order;
    auto child = [&]() -> Routine {
        order.push_back("child start");
        co_await NextFrame{};
        order.push_back("child end");
    };
    auto parent = [&]() -> Routine {
        order.push_back("parent start");
        co_await child();
        order.push_back("parent end");
    };
    host->StartRoutine(parent());
    Frames(3);
    EXPECT_THAT(order, ElementsAre("parent start", "child start", "child end", "parent end"));
}

TEST_F(Routines, InvokeSurvivesDeactivationAndIsDroppedOnDestroy) {
    app.SetFrameTime(0.1);
    int calls = 0;
    // Three frames of 0.1 must be enough although 0.3f is slightly above 0.3, so the delay has to
    // tolerate that rounding.
    host->Invoke([&] { ++calls; }, 0.3f);
    host->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(calls, 1);

    auto* other = MakeWith<Host>("other");
    other->Invoke([&] { ++calls; }, 0.3f);
    // Destroyed before the delay has passed, so the count staying at 1 shows that the pending call
    // went with its owner.
    Destroy(&other->gameObject());
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, InvokeWaitsOnScaledTime) {
    app.SetFrameTime(0.1);
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.2f);
    Time::timeScale = 0;
    Frames(5);
    EXPECT_EQ(calls, 0);
    Time::timeScale = 1;
    Frames(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
