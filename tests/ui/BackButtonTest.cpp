// The back key and leaving the app: quit from home, fade home from a game, abandon a chosen
// multiplayer game when the app loses focus; one handler for the whole run.
#include <gtest/gtest.h>

#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/device/Application.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"
#include "ui/BackButton.h"
#include "services/FadeManager.h"

using namespace platform;

namespace {

// Drives the real BackButton, FadeManager and SaveManager through four small registered scenes.
// Scene 1 is home, 0 the view selection, and 2 and 3 are games.
class BackButtonTest : public zentara::test::EngineTest {
protected:
    // A failed PlayerPrefs::Open is recorded with ADD_FAILURE, since gtest's ASSERT macros return
    // from the function and cannot be used in a constructor.
    BackButtonTest() {
        Settings::Reset();
        Settings::LoadShipped();
        if (auto error = PlayerPrefs::Open(dataDir.path())) ADD_FAILURE() << *error;
        SceneManager::ClearRegistry();
        // Every scene has its fader, and carries a back-key handler of its own like the real ones.
        for (int index : {0, 1, 2, 3}) {
            SceneManager::Register(index, "Scene" + std::to_string(index), [] {
                GameObject* go = GameObject::Create("Fader");
                auto* fader = go->AddComponent<FadeManager>();
                fader->fadeImage = go->AddComponent<Image>();
                GameObject::Create("Back")->AddComponent<BackButton>();
            });
        }
        // Made once, outside the registered scenes. The tests still use SaveManager::instance
        // after several loads, so it has to outlive them.
        Make("SaveManager")->AddComponent<SaveManager>();
    }
    // The preferences are closed here, in the body, because dataDir is a member and is destroyed
    // only after the body ends.
    ~BackButtonTest() override {
        Engine::Shutdown();
        SceneManager::ClearRegistry();
        PlayerPrefs::Close();
        Settings::Reset();
    }

    void Load(int index) {
        SceneManager::LoadSceneImmediately(index);
        Frames(1);
    }
    void Back() {
        InputFeed::TapKey(KeyCode::Escape);
        Frames(2);
    }
    /// What the backend does when the window gains or loses focus.
    static void SetFocus(bool focused) {
        // The state changes before the broadcast, so a handler that asks Application during the
        // callback already sees the new focus.
        Application::SetFocused(focused);
        SceneLoop::BroadcastApplicationFocus(focused);
    }
    static int ActiveScene() { return SceneManager::GetActiveScene().buildIndex; }

    zentara::testing::TempDir dataDir;
};

TEST_F(BackButtonTest, BackInAGameSceneFadesToTheHomeScene) {
    for (int game : {2, 3}) {
        Load(game);
        Back();
        EXPECT_FALSE(Application::quitRequested());
        // Long enough for the fade-out and the scene load that follows it.
        RunSeconds(1.1);
        EXPECT_EQ(ActiveScene(), 1) << "from scene " << game;
    }
}

// Scene 0 comes first because the quit request from home would otherwise still be set when the
// view selection is checked.
TEST_F(BackButtonTest, BackAtHomeQuitsAndInTheViewSelectionDoesNothing) {
    Load(0);
    Back();
    RunSeconds(1.1);
    EXPECT_EQ(ActiveScene(), 0);
    EXPECT_FALSE(Application::quitRequested());
    Load(1);
    Back();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(BackButtonTest, LeavingTheAppAbandonsAChosenMultiplayerGameWhereverThePlayerIs) {
    struct Case {
        // Mode 1 ends at home from a game, from home itself and from the view selection; mode 0
        // stays in scene 2, so losing focus alone does not end a game.
        int mode, scene, sceneAfter;
    } cases[] = {{1, 2, 1}, {1, 1, 1}, {1, 0, 1}, {0, 2, 2}};
    for (const Case& c : cases) {
        SaveManager::instance->state.gameModeSelected = c.mode;
        Load(c.scene);
        RunSeconds(1.1);  // the scene's own fade-in is over
        SetFocus(false);
        Frames(1);
        SetFocus(true);
        RunSeconds(1.1);
        EXPECT_EQ(ActiveScene(), c.sceneAfter) << "mode " << c.mode << " scene " << c.scene;
        EXPECT_NE(FindByName("Fader"), nullptr);
    }
}

TEST_F(BackButtonTest, RegainingFocusDoesNothing) {
    SaveManager::instance->state.gameModeSelected = 1;
    Load(2);
    SetFocus(true);
    RunSeconds(1.5);
    EXPECT_EQ(ActiveScene(), 2);
}

// Scenes 1 and 2 each create another BackButton when loaded. The copy must give way to the
// existing instance, or one key press would be handled twice.
TEST_F(BackButtonTest, TheFirstHandlerLivesOnAndLaterCopiesDestroyThemselves) {
    Load(2);
    BackButton* first = BackButton::instance.get();
    ASSERT_NE(first, nullptr);
    Load(1);
    Load(2);
    EXPECT_EQ(BackButton::instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<BackButton>().size(), 1u);
    Back();
    RunSeconds(1.1);
    EXPECT_EQ(ActiveScene(), 1) << "one handler, one fade";
}

}  // namespace
