/*
 * Checks scene loading against a registry of three small scenes, rebuilt for each test. Each
 * scene's builder makes one plain object and one object with the persistent singleton component,
 * so a second load shows both replacement and survival. The singleton keeps its state in static
 * fields that outlast a test, so the fixture clears them before it registers anything.
 * LoadSceneImmediately switches within the call, while LoadScene takes effect only once a frame
 * has run, so the tests step frames before they look at the result.
 */
#include <gmock/gmock.h>

#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// A persistent manager with the usual singleton rule: the first copy stays, later ones go.
class Manager : public Component {
public:
    static inline Ref<Manager> instance;
    static inline int awakes = 0;
    void Awake() override {
        // Counted before the duplicate check, so a copy that destroys itself still shows: two
        // loads give 2.
        ++awakes;
        if (instance && instance.get() != this) {
            Destroy(&gameObject());
            // Without this return the duplicate would take over the instance and be made
            // persistent as well.
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
};

class Scenes : public zentara::test::EngineTest {
protected:
    Scenes() {
        Manager::instance.reset();
        Manager::awakes = 0;
        SceneManager::ClearRegistry();
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the builder runs at load time, when the loop
            // variable is gone.
            SceneManager::Register(i, "Scene" + std::to_string(i), [i] {
                GameObject::Create("content of " + std::to_string(i));
                GameObject::Create("manager")->AddComponent<Manager>();
            });
        }
    }
    ~Scenes() override { SceneManager::ClearRegistry(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& go : detail::World::Objects()) names.push_back(go->name);
        return names;
    }
};

TEST_F(Scenes, LoadingKeepsPersistentObjectsAndReplacesTheRest) {
    SceneManager::LoadSceneImmediately(0);
    Ref<Manager> first = Manager::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene0");

    SceneManager::LoadScene("Scene2");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(Manager::instance, first) << "the later copy destroyed itself";
    EXPECT_EQ(Manager::awakes, 2);
    // One more frame lets the duplicate manager's destruction finish, so that only one "manager"
    // is listed.
    Frames(1);
    EXPECT_THAT(Names(), testing::UnorderedElementsAre("manager", "content of 2"));
    EXPECT_EQ(first->gameObject().scene().name, "DontDestroyOnLoad");
}

TEST_F(Scenes, AnUnknownSceneChangesNothing) {
    SceneManager::LoadSceneImmediately(1);
    platform::LogCapture log;
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    Frames(1);
    const std::string err = log.text();
    EXPECT_THAT(err, testing::HasSubstr("no scene with build index 7"));
    EXPECT_THAT(err, testing::HasSubstr("no scene named \"Nowhere\""));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, NewSceneObjectsAreBuiltBeforeTheirHooksRun) {
    struct Probe : Component {
        Ref<GameObject> target;  // set by the builder after AddComponent
        bool sawTargetInAwake = false;
        void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
    };
    static Probe* probe = nullptr;
    SceneManager::Register(5, "Wired", [] {
        GameObject* t = GameObject::Create("target");
        probe = GameObject::Create("probe")->AddComponent<Probe>();
        // This runs after AddComponent has returned, so an Awake called from inside AddComponent
        // would find the target empty.
        probe->target = t;
    });
    SceneManager::LoadSceneImmediately(5);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sawTargetInAwake);
}

TEST_F(Scenes, ObjectsCreatedDuringPlayBelongToTheActiveScene) {
    SceneManager::LoadSceneImmediately(0);
    GameObject* made = Make("made at runtime");
    Ref<GameObject> ref = made;
    EXPECT_EQ(made->scene(), SceneManager::GetActiveScene());
    SceneManager::LoadScene(1);
    Frames(1);
    // The object belonged to scene 0, so loading scene 1 destroyed it and the Ref now tests false.
    EXPECT_FALSE(ref);
}

}  // namespace
