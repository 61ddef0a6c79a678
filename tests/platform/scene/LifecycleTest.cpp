/*
 * Checks when the engine calls a component's hooks and what creating, enabling, reparenting and
 * destroying objects do to that order. Recorders write their label and hook name to one log shared
 * by the test, which is then compared as an exact sequence. A recorder needs its log and label
 * before its hooks run, so set-up happens inside a `BuildScope` or a template's builder. Tests
 * clear the log once set-up is done, and many pick a short frame time to keep `FixedUpdate` out of
 * the sequence. Enabling and disabling act at once, while destruction waits for the end of a
 * frame.
 */
#include <gmock/gmock.h>

#include "platform/scene/Find.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"
#include "Recorder.h"

using namespace platform;
using testing::ElementsAre;
using zentara::test::Log;
using zentara::test::Recorder;

namespace {

class Lifecycle : public zentara::test::EngineTest {
protected:
    // Builds an object with a recorder whose fields are set before its hooks run.
    Recorder* Recorded(const std::string& label, Transform* parent = nullptr, bool active = true) {
        // Holds back the hooks until it goes out of scope as the function returns. By then the log
        // and label are set, so Awake and OnEnable are recorded too.
        BuildScope scope;
        GameObject* go = Make(label, parent);
        go->SetActive(active);
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        r->label = label;
        return r;
    }
    Log log;
};

TEST_F(Lifecycle, HooksRunInOrderAcrossTheFirstFrames) {
    Recorder* r = Recorded("a");
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
    log.clear();
    // Long enough for one physics step, which is why `FixedUpdate` appears, between Start and
    // Update.
    app.SetFrameTime(0.02);
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    log.clear();
    r->gameObject().SetActive(false);
    EXPECT_THAT(log, ElementsAre("a.OnDisable"));
}

TEST_F(Lifecycle, AddComponentOnAnActiveObjectAwakesAndEnablesAtOnce) {
    GameObject* go = Make("plain");
    auto* r = go->AddComponent<Recorder>();  // its log is set only afterwards, so count by state
    r->log = &log;
    r->label = "late";
    go->SetActive(false);
    // Awake and OnEnable ran inside `AddComponent`, before the log was attached, so they left no
    // entry. OnDisable is what proves that the component had been enabled.
    EXPECT_THAT(log, ElementsAre("late.OnDisable"));
}

TEST_F(Lifecycle, AwakeRunsOnceAndOnlyWhenTheObjectIsFirstActive) {
    Recorder* r = Recorded("a", nullptr, /*active=*/false);
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_TRUE(log.empty()) << "an inactive object gets no hooks";
    // No frame runs between these switches, so the hooks in the log come from the calls
    // themselves, and Awake is not repeated on the second activation.
    r->gameObject().SetActive(true);
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"));
}

TEST_F(Lifecycle, AwakeRunsForADisabledComponentButStartWaitsForEnable) {
    Recorder* r;
    {
        // The inner block ends the scope after the component is disabled. Its hooks are decided at
        // the closing brace, where Awake is due but OnEnable is not.
        BuildScope scope;
        r = MakeWith<Recorder>("a");
        r->log = &log;
        r->label = "a";
        r->SetEnabled(false);
    }
    Frames(3);
    EXPECT_THAT(log, ElementsAre("a.Awake"));
    log.clear();
    r->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

class EnablesOtherInStart : public Component {
public:
    Ref<Recorder> other;
    void Start() override { other->SetEnabled(true); }
};

// The recorder is older than the component that enables it, so one pass in creation order would
// already have gone by it. Starting has to pick up components enabled along the way before the
// updates begin.
TEST_F(Lifecycle, AComponentEnabledInAnothersStartStartsInTheSameFrame) {
    Recorder* r = Recorded("b");
    r->SetEnabled(false);
    log.clear();
    // Assigned after Awake has run but in time for Start, which waits for the first frame.
    MakeWith<EnablesOtherInStart>("a")->other = r;
    app.SetFrameTime(0.01);  // no physics step in this frame
    Frames(1);
    EXPECT_THAT(log, ElementsAre("b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"));
}

class CreatesInUpdate : public Component {
public:
    Log* log = nullptr;
    bool done = false;
    void Update() override {
        // Without this guard the second frame would spawn another object.
        if (done) return;
        done = true;
        // The object wakes during this line, before its log is attached, so Awake and OnEnable are
        // missing from the expected entries.
        auto* r = GameObject::Create("spawned")->AddComponent<Recorder>();
        r->log = log;
        r->label = "s";
    }
};

TEST_F(Lifecycle, AnObjectCreatedInUpdateStartsInTheNextFrame) {
    MakeWith<CreatesInUpdate>()->log = &log;
    app.SetFrameTime(0.004);  // no physics step in these frames
    Frames(1);
    EXPECT_TRUE(log.empty()) << "not even LateUpdate runs before Start";
    Frames(1);
    EXPECT_THAT(log, ElementsAre("s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(Lifecycle, SetActiveCascadesToChildrenAndActiveInHierarchyFollowsAncestors) {
    Recorder* parent = Recorded("p");
    Recorder* child = Recorded("c", &parent->transform());
    Recorder* grandchild = Recorded("g", &child->transform());
    log.clear();
    parent->gameObject().SetActive(false);
    EXPECT_THAT(log, ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable"));
    // An object's own flag is untouched by its parent's state; `activeInHierarchy` also takes the
    // ancestors into account.
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    log.clear();
    // Already disabled through the parent, the child logs nothing here, but its own flag now keeps
    // it and the grandchild off when the parent returns.
    child->gameObject().SetActive(false);
    parent->gameObject().SetActive(true);
    EXPECT_THAT(log, ElementsAre("p.OnEnable")) << "the inactive child keeps its subtree off";
    EXPECT_FALSE(grandchild->gameObject().activeInHierarchy());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisables) {
    Recorder* r = Recorded("a");
    GameObject* off = Make("off");
    off->SetActive(false);
    log.clear();
    r->transform().SetParent(&off->transform());
    EXPECT_THAT(log, ElementsAre("a.OnDisable"));
    EXPECT_FALSE(r->gameObject().activeInHierarchy());
}

TEST_F(Lifecycle, UpdatesRunInCreationOrder) {
    Recorded("first");
    Recorded("second");
    Recorded("third");
    log.clear();
    app.SetFrameTime(0.01);
    Frames(2);
    std::vector<std::string> updates;
    // The dot matters: "first.LateUpdate" ends with "Update" as well, but not with ".Update".
    for (auto& e : log)
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_THAT(updates, ElementsAre("first.Update", "second.Update", "third.Update", "first.Update",
                                     "second.Update", "third.Update"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
    Recorder* r = Recorded("a");
    Recorder* child = Recorded("c", &r->transform());
    Ref<Recorder> ref = r;
    Ref<GameObject> childObject = &child->gameObject();
    // Gets Start out of the way, so the log below holds just the frame of the destruction.
    Frames(1);
    log.clear();

    class Destroyer : public Component {
    public:
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.get());
        }
    };
    // Created last, so it updates after its victims, which is why their Update entries still
    // appear. LateUpdate is missing because they are marked by then.
    MakeWith<Destroyer>("destroyer")->victim = &r->gameObject();
    app.SetFrameTime(0.01);
    Frames(1);  // the destroyer starts and destroys in its Update, after the victims updated
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childObject) << "children go with their parent";
    // The whole tree is disabled, parent first, before the first OnDestroy runs, so a component
    // being destroyed finds its relatives already disabled.
    EXPECT_THAT(log, ElementsAre("a.Update", "c.Update", "a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"));
}

TEST_F(Lifecycle, AnObjectMarkedForDestructionGetsNoMoreUpdatesThatFrame) {
    Recorder* a = Recorded("a");
    Frames(1);
    log.clear();
    // Marked between frames, so the next frame skips its Update and carries out the destruction at
    // its end.
    Destroy(&a->gameObject());
    EXPECT_TRUE(a->alive()) << "still there until the frame ends";
    app.SetFrameTime(0.01);
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Recorder* a = Recorded("a");
    GameObject* go = &a->gameObject();
    Ref<Recorder> ref = a;
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // A `Ref` reads as null once its object is destroyed, so a true one shows that the object
    // outlived its component.
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(Lifecycle, InstantiateNamesTheCloneAndRunsHooksAfterTheTreeIsBuilt) {
    ObjectTemplate templ{"Robot", [this](GameObject& root) {
                             auto* r = root.AddComponent<Recorder>();
                             r->log = &log;
                             r->label = "root";
                             auto* eye = GameObject::Create("Eye", &root.transform())->AddComponent<Recorder>();
                             eye->log = &log;
                             eye->label = "eye";
                             // Logged as the builder's last act, so its place ahead of both Awake
                             // entries shows that the hooks waited for the complete tree.
                             log.push_back("built");
                         }};
    GameObject* clone = Instantiate(templ, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(clone->name, "Robot(Clone)");
    EXPECT_EQ(clone->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_THAT(log, ElementsAre("built", "root.Awake", "root.OnEnable", "eye.Awake", "eye.OnEnable"));
}

TEST_F(Lifecycle, ATemplateMayLeaveItsRootInactive) {
    ObjectTemplate templ{"Pooled", [this](GameObject& root) {
                             root.SetActive(false);
                             // The log is attached inside the builder, ahead of the hooks, so an
                             // empty log means that none ran, not that they went unrecorded.
                             root.AddComponent<Recorder>()->log = &log;
                         }};
    GameObject* clone = Instantiate(templ);
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, ReadingThroughANullRefStopsWithTheTypeName) {
    Ref<Recorder> empty;
    // GoogleTest runs the statement in a child process, so the expected abort leaves this test
    // running. The first case is a reference that was never set, the second one whose object has
    // been destroyed.
    EXPECT_DEATH((void)empty->label, "Ref<zentara::test::Recorder>");
    Recorder* r = Recorded("a");
    Ref<Recorder> ref = r;
    Destroy(&r->gameObject());
    Frames(1);
    EXPECT_DEATH((void)ref->label, "null Ref<zentara::test::Recorder>");
}

TEST_F(Lifecycle, FindLooksUpActiveObjectsOnly) {
    Recorder* r = Recorded("a");
    r->gameObject().tag = "Player";
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    EXPECT_EQ(FindWithTag("Player"), &r->gameObject());
    // The lookups go by the current state: the same object found a moment ago, tag unchanged, is
    // no longer returned.
    r->gameObject().SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindWithTag("Player"), nullptr);
}

class Focus : public Component {
public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
};

TEST_F(Lifecycle, FocusChangesReachEnabledComponentsOfActiveObjects) {
    auto* on = MakeWith<Focus>("on");
    auto* off = MakeWith<Focus>("off");
    off->SetEnabled(false);
    // Sent directly, without running a frame, so what the components have seen comes from this one
    // call.
    SceneLoop::BroadcastApplicationFocus(false);
    EXPECT_THAT(on->seen, ElementsAre(false));
    EXPECT_TRUE(off->seen.empty());
}

}  // namespace
