// The object pool: filling, lookup by name and activity, growth, timed deactivation, and a
// request that yields nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gameplay/ObjectsPooler.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Counts activations, so a test can see when a copy's start-of-life code ran.
struct EnableProbe : Component {
    // Remains 0 while a copy has been made but not activated, which is how the fill test tells
    // that filling ran no start-of-life code.
    int enables = 0;
    // Captured inside OnEnable: a pool that activated a copy first and placed it afterwards would
    // leave the old position here, even though the final transform looked right.
    Vector3 positionAtEnable{};
    void OnEnable() override {
        ++enables;
        positionAtEnable = transform().position();
    }
};

// The name is the key for later requests, while the copies carry it with "(Clone)" appended:
// "Bullet" is requested, "Bullet(Clone)" is what the list holds.
ObjectTemplate ProbeTemplate(const std::string& name) {
    return {name, [](GameObject& root) { root.AddComponent<EnableProbe>(); }};
}

class ObjectsPoolerTest : public zentara::test::EngineTest {
protected:
    // An entry reads: template, copies made up front, whether it may grow. The templates must be
    // assigned before the frame runs, because filling happens in that frame and not in this call.
    ObjectsPooler* MakePool(std::vector<PoolTemplate> templates) {
        auto* pool = MakeWith<ObjectsPooler>("Pool");
        pool->pooledObjectTemplates = std::move(templates);
        Frames(1);  // Start fills the pool
        return pool;
    }
    int CountActive(ObjectsPooler& pool, const std::string& name) {
        int n = 0;
        for (auto& ref : pool.pooledObjectList)
            if (ref->name == name && ref->activeSelf()) ++n;
        return n;
    }
};

// The list is flat and follows template order, so three bullets take indexes 0 to 2 and two sparks
// take 3 and 4.
TEST_F(ObjectsPoolerTest, FillsInactiveCopiesUnderThePoolInTemplateOrderWithoutActivatingThem) {
    auto* pool = MakePool({{ProbeTemplate("Bullet"), 3, false}, {ProbeTemplate("Spark"), 2, false}});
    // Asserted rather than expected, because the loop below indexes five entries and would read
    // past the end of a shorter list.
    ASSERT_EQ(pool->pooledObjectList.size(), 5u);
    const char* names[] = {"Bullet(Clone)", "Bullet(Clone)", "Bullet(Clone)", "Spark(Clone)", "Spark(Clone)"};
    for (int i = 0; i < 5; ++i) {
        GameObject& copy = *pool->pooledObjectList[i];
        EXPECT_EQ(copy.name, names[i]);
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(copy.transform().parent(), &pool->transform());
        EXPECT_EQ(copy.GetComponent<EnableProbe>()->enables, 0);
    }
    EXPECT_EQ(ObjectsPooler::instance.get(), pool);
}

// With two copies and no growth, the second request must skip the active first copy. Once that one
// is switched off it is the sole free copy, so the lookup has to come back to it.
TEST_F(ObjectsPoolerTest, InstantiatePlacesBeforeActivatingAndHandsOutEachFreeCopyOnce) {
    auto* pool = MakePool({{ProbeTemplate("Bullet"), 2, false}});
    const Vector3 at{1, 2, 3};
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    GameObject* a = pool->InstantiatePooledObject("Bullet", at, turn);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->GetComponent<EnableProbe>()->enables, 1);
    // Compares the place seen during activation, not the present one, and so proves the order of
    // placing and activating.
    EXPECT_EQ(a->GetComponent<EnableProbe>()->positionAtEnable, at);
    // Compared as an angle with a tolerance, since rounding can make equal rotations differ
    // slightly in their components.
    EXPECT_NEAR(Quaternion::Angle(a->transform().rotation(), turn), 0.0f, 0.01f);
    GameObject* b = pool->InstantiatePooledObject("Bullet", {}, Quaternion::identity());
    EXPECT_NE(b, a);
    a->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Bullet"), a);
    EXPECT_FALSE(a->activeSelf()) << "GetPooledObject neither places nor activates";
}

// One copy is made up front. The first request takes it, the second finds none free and raises the
// list from 1 to 2, and the third gets the released grown copy back with the size still 2.
TEST_F(ObjectsPoolerTest, AGrowingTemplateMakesOneNewCopyWhenAllAreInUseAndReusesItLater) {
    auto* pool = MakePool({{ProbeTemplate("Robo"), 1, true}});
    GameObject* first = pool->InstantiatePooledObject("Robo", {}, Quaternion::identity());
    GameObject* grown = pool->InstantiatePooledObject("Robo", {}, Quaternion::identity());
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_EQ(pool->pooledObjectList.size(), 2u);
    EXPECT_EQ(grown->transform().parent(), &pool->transform());
    // The grown copy needs the same suffixed name as a prefilled one, or the later lookup by name
    // would miss it.
    EXPECT_EQ(grown->name, "Robo(Clone)");
    grown->SetActive(false);
    EXPECT_EQ(pool->InstantiatePooledObject("Robo", {}, Quaternion::identity()), grown);
    EXPECT_EQ(pool->pooledObjectList.size(), 2u);
}

// A count of 0 forces the lookup itself to create the copy. Prefilled copies wait inactive, but a
// grown one comes back as its template built it, so a caller of GetPooledObject cannot assume that
// the result is inactive.
TEST_F(ObjectsPoolerTest, AGrownCopyKeepsTheActiveStateOfItsTemplate) {
    ObjectTemplate parked{"Parked", [](GameObject& root) { root.SetActive(false); }};
    auto* pool = MakePool({{ProbeTemplate("Live"), 0, true}, {parked, 0, true}});
    EXPECT_TRUE(pool->GetPooledObject("Live")->activeSelf());
    EXPECT_FALSE(pool->GetPooledObject("Parked")->activeSelf());
}

// Two entries share the name "Shell", one with a single copy and one with none, and neither may
// grow. One copy is therefore all that the name can yield.
TEST_F(ObjectsPoolerTest, ARequestThatYieldsNothingWarnsOnceAndReturnsNull) {
    auto* pool = MakePool({{ProbeTemplate("Shell"), 1, false}, {ProbeTemplate("Shell"), 0, false}});
    // Uses up the single copy, so that the first two cases below find it taken.
    pool->InstantiatePooledObject("Shell", {}, Quaternion::identity());
    struct Case {
        const char* name;
        // Holds the call instead of its result, so that the request runs inside the log capture of
        // its own case.
        std::function<GameObject*()> request;
    } cases[] = {
        {"get, all in use", [&] { return pool->GetPooledObject("Shell"); }},
        {"instantiate, all in use", [&] { return pool->InstantiatePooledObject("Shell", {}, Quaternion::identity()); }},
        {"timed, unknown name",
         [&] { return pool->InstantiateAndDeactivatePooledObject("Nope", {}, Quaternion::identity(), 1); }},
    };
    for (auto& c : cases) {
        // A new capture for each case starts the line count at zero, so one case's warning is not
        // counted in the next.
        platform::LogCapture log;
        EXPECT_EQ(c.request(), nullptr) << c.name;
        EXPECT_EQ(log.LinesAt(platform::Log::Level::warning).size(), 1u) << c.name << ": " << log.text();
        // Together with the check above, this means that the warning is the whole output and no
        // error line accompanies it.
        EXPECT_EQ(log.lines().size(), 1u) << c.name << ": " << log.text();
    }
    EXPECT_EQ(pool->pooledObjectList.size(), 1u);
    Frames(60);  // nothing pending blows up later
}

// Whether a copy is free depends on its parents too, not just on its own flag. The pool may thus
// hand out a copy whose activeSelf is still true, here because its shelf is off.
TEST_F(ObjectsPoolerTest, ACopyUnderAnInactiveParentCountsAsFree) {
    auto* pool = MakePool({{ProbeTemplate("Fx"), 1, false}});
    GameObject* copy = pool->InstantiatePooledObject("Fx", {}, Quaternion::identity());
    GameObject* shelf = Make("Shelf");
    copy->transform().SetParent(&shelf->transform());
    shelf->SetActive(false);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(pool->GetPooledObject("Fx"), copy);
}

// Names are compared at the time of the request, so renaming takes a copy out of circulation
// without shrinking the list.
TEST_F(ObjectsPoolerTest, ARenamedCopyIsNeverFoundAgainButStaysListed) {
    auto* pool = MakePool({{ProbeTemplate("Fx"), 1, false}});
    pool->pooledObjectList[0]->name = "Renamed";
    platform::LogCapture quiet;
    EXPECT_EQ(pool->GetPooledObject("Fx"), nullptr);
    EXPECT_EQ(pool->pooledObjectList.size(), 1u);
}

// The timer belongs to the copy, not to one use of it. Started with 1.5 s, it survives the early
// end at 0.5 s and the untimed reuse: at 1.4 s the copy is still active, at 1.6 s it is off.
TEST_F(ObjectsPoolerTest, TimedDeactivationEndsOnGameTimeEvenForACopyReusedMeanwhile) {
    auto* pool = MakePool({{ProbeTemplate("Explosion"), 1, false}});
    GameObject* boom = pool->InstantiateAndDeactivatePooledObject("Explosion", {}, Quaternion::identity(), 1.5f);
    RunSeconds(0.5);
    boom->SetActive(false);  // its own code ends it early ...
    EXPECT_EQ(pool->InstantiatePooledObject("Explosion", {}, Quaternion::identity()), boom);  // ... and it is reused
    RunSeconds(0.9);
    EXPECT_TRUE(boom->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(boom->activeSelf()) << "the first timer still ends the second use";
}

TEST_F(ObjectsPoolerTest, TimedDeactivationWaitsWhileTheTimeScaleIsZero) {
    auto* pool = MakePool({{ProbeTemplate("Spark"), 1, false}});
    GameObject* spark = pool->InstantiateAndDeactivatePooledObject("Spark", {}, Quaternion::identity(), 0.2f);
    Time::timeScale = 0;
    RunSeconds(2);
    EXPECT_TRUE(spark->activeSelf());
    Time::timeScale = 1;
    RunSeconds(0.3);
    EXPECT_FALSE(spark->activeSelf());
}

// The pending timers depend on the pool's own object being active. One second is far beyond the
// 0.2 s delay, so a timer that had survived would have switched the spark off.
TEST_F(ObjectsPoolerTest, DeactivatingThePoolCancelsItsTimedDeactivations) {
    auto* pool = MakePool({{ProbeTemplate("Spark"), 1, false}});
    GameObject* spark = pool->InstantiateAndDeactivatePooledObject("Spark", {}, Quaternion::identity(), 0.2f);
    spark->transform().SetParent(nullptr);  // keep it active on its own
    pool->gameObject().SetActive(false);
    RunSeconds(1);
    EXPECT_TRUE(spark->activeSelf());
}

}  // namespace
