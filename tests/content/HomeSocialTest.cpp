// The home scene's sharing and cross-promotion controls, wired as the scene builds them; the S
// key's writer in every scene.
#include <gtest/gtest.h>

#include "analytics/CustomAnalytics.h"
#include "content/Scenes.h"
#include "platform/app/Engine.h"
#include "platform/device/Application.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NativeShare.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "social/CrossPromo.h"
#include "social/NotifyManager.h"
#include "social/ScreenshotEditor.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace platform;

namespace zentara::test {
namespace {

// Gives each test its own settings, store and cache directory, and records the names of logged
// analytics events.
class HomeSocialTest : public EngineTest {
protected:
    HomeSocialTest() {
        Settings::Reset();
        Settings::LoadShipped();
        // Comes after the shipped settings are loaded, so that they cannot put back their own data
        // directory.
        Settings::SetString("storage.dataDir", dir / "data");
        PlayerPrefs::Open(dir / "data");
        CustomAnalytics::eventLogged = [this](const std::string& name) { events.push_back(name); };
        Scenes::RegisterAll();
    }
    ~HomeSocialTest() override {
        // The hook is static and captures this test, so it must be cleared; a later event would
        // otherwise write into a destroyed list.
        CustomAnalytics::eventLogged = nullptr;
        Engine::Shutdown();
        PlayerPrefs::Close();
        Settings::Reset();
    }
    // Gives the button only when it is on screen: a missing object or one hidden by a parent
    // yields null.
    static Button* Shown(const char* name) {
        GameObject* go = FindByName(name);
        return go && go->activeInHierarchy() ? go->GetComponent<Button>() : nullptr;
    }

    // Declared before cache, whose initialiser uses it. Both are ready before the constructor body
    // runs, so the cache variable is already set when the engine's parts start.
    zentara::testing::TempDir dir;
    zentara::testing::ScopedEnv cache{"XDG_CACHE_HOME", (dir / "cache").c_str()};
    std::vector<std::string> events;
};

TEST_F(HomeSocialTest, TheHomeSharesAndPromotesAndSchedulesTheReminder) {
    SceneManager::LoadSceneImmediately(Scenes::kMainMenu);
    Frames(2);
    EXPECT_NE(NotifyManager::instance.get(), nullptr);
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);

    ASSERT_NE(Shown("ShareButton"), nullptr);
    Shown("ShareButton")->Press();
    EXPECT_TRUE(RunUntil([] { return !ShareSheet::requests().empty(); }, 100));
    // Exactly one event, so a press logged twice by then would not pass.
    EXPECT_TRUE(RunUntil([&] { return std::count(events.begin(), events.end(), "Share") == 1; }, 5));

    // The Solvane strip is up at once; the Grimbal popup comes 2 s after the home panel shows.
    ASSERT_NE(Shown("CloseStrip"), nullptr);
    CrossPromo* cross = FindObjectOfType<CrossPromo>();
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(RunUntil([&] { return cross->promoGo->activeSelf(); }, 200));
    // The list of opened pages may already hold entries, so the press is judged by the increase.
    const std::size_t opened = Application::openedUrls().size();
    // Searches inside the popup alone, so a button of the same name elsewhere on the home screen
    // is not pressed.
    auto press = [&](const char* name) {
        for (Button* button : cross->promoGo->GetComponentsInChildren<Button>())
            if (button->gameObject().name == name) button->Press();
    };
    press("Action");
    // Fatal, because back() needs a non-empty list.
    ASSERT_EQ(Application::openedUrls().size(), opened + 1);
    EXPECT_EQ(Application::openedUrls().back(), Settings::GetString("pages.grimbalStorePage"));
    press("Close");
    EXPECT_FALSE(cross->promoGo->activeSelf());
}

TEST_F(HomeSocialTest, EverySceneHasTheScreenshotKey) {
    for (int scene : {Scenes::kViewSelection, Scenes::kMainMenu, Scenes::kGame}) {
        SceneManager::LoadSceneImmediately(scene);
        Frames(1);
        // One, whether the writer came with this scene or stayed from the last; a second would
        // answer the same key twice.
        EXPECT_EQ(FindObjectsOfType<ScreenshotEditor>().size(), 1u) << "scene " << scene;
    }
}

}  // namespace
}  // namespace zentara::test
