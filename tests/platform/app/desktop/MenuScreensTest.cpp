// The menus in a real 1280 × 720 window, clicked through with the mouse: each screen is drawn
// where its buttons are, so what a player presses is what they see. With ZENTARA_SCREENSHOTS set
// to a directory, every screen is also written there as PNG for a person to look at.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "online/NPreMultiplayer.h"
#include "online/ProfileManager.h"
#include "persistence/SaveManager.h"
#include "platform/app/desktop/DesktopFixture.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TempDir.h"
#include "ui/BackButton.h"
#include "services/FadeManager.h"
#include "ui/NCanvas.h"
#include "ui/OfferPopup.h"
#include "ui/menus/MenuManager.h"
#include "zentara/server/EmbeddedServer.h"

namespace zentara::test {
namespace {

using namespace platform;

class MenuScreensTest : public DesktopTest {
protected:
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.width = 1280;
        o.height = 720;
        o.fixedFrameSeconds = 1 / 20.0;  // coarse steps: a second of the menus in twenty frames
        return o;
    }
    void SetUp() override {
        DesktopTest::SetUp();
        if (!app) return;
        Settings::Reset();
        Settings::LoadShipped();
        ASSERT_EQ(PlayerPrefs::Open(dir.path()), std::nullopt);
        server::EmbeddedServerOptions options;
        options.sqlitePath = dir / "server.sqlite";
        server = server::EmbeddedServer::Start(options);
        ASSERT_TRUE(server);
        Settings::SetString("server.baseUrl", server->BaseUrl());
        if (const char* shots = std::getenv("ZENTARA_SCREENSHOTS")) shotDir = shots;
        Scenes::RegisterAll();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        PlayerPrefs::Close();
        server.reset();
        Settings::Reset();
    }

    /// Frames (a little real time each, for the server's answers) until `done`; false after
    /// `seconds` of real time (a guard against a hang: a loaded machine answers slowly).
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            if (done()) return true;
            SDL_Delay(1);
        }
        return false;
    }
    Selectable* Control(const std::string& name) const {
        for (Selectable* control : FindObjectsOfType<Selectable>())
            if (control->gameObject().name == name && control->IsInteractable()) return control;
        return nullptr;
    }
    /// A left click in the middle of the control, as the window's mouse.
    bool Click(const std::string& name) {
        Selectable* control = Control(name);
        if (!control) return false;
        ClickAt(RectTransform::Of(control->gameObject()).screenRect());
        return true;
    }
    void ClickAt(Rect rect) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(rect.x + rect.width / 2);
        e.motion.y = app->drawableHeight() - static_cast<int>(rect.y + rect.height / 2);
        SDL_PushEvent(&e);
        Frames(1);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<int>(rect.x + rect.width / 2);
        e.button.y = app->drawableHeight() - static_cast<int>(rect.y + rect.height / 2);
        SDL_PushEvent(&e);
        Frames(1);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        Frames(1);
    }
    /// The colour drawn on the control's face, under its label, 0xRRGGBB.
    std::uint32_t Face(const std::string& name) {
        Selectable* control = Control(name);
        if (!control) return 0;
        const Rect rect = RectTransform::Of(control->gameObject()).screenRect();
        return app->ReadFrame().Rgb(static_cast<int>(rect.x + rect.width / 2),
                                    app->drawableHeight() - 1 - static_cast<int>(rect.y + rect.height * 0.15f));
    }
    /// Closes whatever can be closed on top (the makers' promotions).
    void ClosePopups() {
        for (Selectable* control : FindObjectsOfType<Selectable>()) {
            if (control->gameObject().name != "Close" || !control->IsInteractable()) continue;
            const Rect rect = RectTransform::Of(control->gameObject()).screenRect();
            const auto hits = EventSystem::RaycastAll({rect.x + rect.width / 2, rect.y + rect.height / 2});
            if (!hits.empty() && hits.front().gameObject && hits.front().gameObject->transform().IsChildOf(control->transform()))
                ClickAt(rect);
        }
    }
    /// Clicks the control until `done` holds, three times at most: the pointer of a display that
    /// other tests' windows share can move under a click, as a player's hand can slip.
    bool Press(const std::string& name, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!Click(name)) return done();
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    /// Game seconds of frames.
    void Wait(double seconds) { Frames(static_cast<int>(seconds * 20)); }
    void Shot(const std::string& name) {
        Frames(1);
        if (shotDir.empty()) return;
        std::filesystem::create_directories(shotDir);
        EXPECT_EQ(app->WriteScreenshot(shotDir + "/" + name + ".png"), std::nullopt);
    }

    zentara::testing::TempDir dir;
    std::unique_ptr<server::EmbeddedServer> server;
    std::string shotDir;
};

bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
NPreMultiplayer* OpenLobby() {
    for (NPreMultiplayer* lobby : FindObjectsOfType<NPreMultiplayer>())
        if (lobby->isActiveAndEnabled()) return lobby;
    return nullptr;
}

TEST_F(MenuScreensTest, AFirstStartIsDrawnScreenByScreenWhereItsButtonsAre) {
    SceneManager::LoadSceneImmediately(Scenes::kViewSelection);
    // Other tests' windows come and go on the same display and take the focus; with multiplayer
    // chosen, a focus loss would send this run home (the rule the headless tests check).
    Destroy(&BackButton::instance->gameObject());
    Wait(1.2);  // faded in
    Shot("0-profile");
    // The Done button's face is the green drawn at its middle.
    const std::uint32_t done = Face("Done");
    EXPECT_GT(Green(done), Red(done) + 40);
    ProfileManager& profile = *ProfileManager::instance;
    ASSERT_TRUE(Press("Done", [&] { return Shown(profile.errorTextGo.get()); }));
    Shot("0-profile-no-name");
    ASSERT_TRUE(Press("NameField", [&] { return profile.usenameIp->isFocused(); }));
    InputFeed::TypeText("Ann");
    Frames(2);
    ASSERT_TRUE(Press("Done", [&] { return Shown(profile.loadingGo.get()) || !Shown(&profile.gameObject()); }));
    ASSERT_TRUE(Until([] { return !ProfileManager::instance || !ProfileManager::instance->gameObject().activeInHierarchy(); }));
    Wait(0.5);
    Shot("0-views");
    // Chosen: the screen begins to fade out towards the home scene.
    ASSERT_TRUE(Press("Normal", [] { return FadeManager::instance->fadeImage->color.a > 0; }));
    ASSERT_TRUE(Until([] { return SceneManager::GetActiveScene().buildIndex == Scenes::kMainMenu; }));
    Wait(1.2);
    Shot("1-home");
    const std::uint32_t settings = Face("Settings");
    EXPECT_GT(Blue(settings), Green(settings) + 40) << "the violet settings button";
    Wait(2.5);  // the makers' promotion comes up over home after two seconds: closed first
    ClosePopups();

    MenuManager& menu = *MenuManager::instance;
    ASSERT_TRUE(Press("Career", [&] { return Shown(menu.objectivesPanel.get()); }));
    Shot("1-career");
    ASSERT_TRUE(Press("ObjectivesBack", [&] { return Shown(menu.playModesPanel.get()); }));
    ASSERT_TRUE(Press("Multiplayer", [&] { return Shown(menu.multiMainPanel.get()); }));
    Shot("1-multiplayer");
    // The search gives up after ten seconds of game time: the clock holds while the server
    // answers, however slowly a loaded machine lets it; the countdown runs on real time.
    Time::timeScale = 0;
    ASSERT_TRUE(Press("FindOpponent", [] { return OpenLobby() != nullptr; }));
    Shot("1-lobby-searching");
    ASSERT_TRUE(Until([] { return OpenLobby()->infoText->text == "Starting Match In 3"; }));
    Time::timeScale = 1;
    ASSERT_TRUE(Until([] { return OpenLobby()->infoText->text == "Starting Match In 2"; }));
    Shot("1-lobby-countdown");
    ASSERT_TRUE(Press("Home", [] { return OpenLobby() == nullptr; }));
    Wait(2.5);  // the promotion of the makers' other game comes up over home
    Shot("1-home-promotion");
    ClosePopups();
    ASSERT_TRUE(Press("MultiBack", [&] { return Shown(menu.playModesPanel.get()); }));
    ASSERT_TRUE(Press("Settings", [] { return Shown(NCanvas::instance->settings.get()); }));
    Shot("1-settings");
    ASSERT_TRUE(Press("Home", [] { return Shown(NCanvas::instance->home.get()); }));
    ASSERT_TRUE(Press("MoreTokens", [] { return Shown(OfferPopup::instance->offerPanel.get()); }));
    Shot("1-offer");
    ASSERT_TRUE(Press("NoThanks", [] { return !Shown(OfferPopup::instance->offerPanel.get()); }));
}

TEST_F(MenuScreensTest, TheHeadTrackedViewsMenuIsDrawnInTheWorldWhereTheMouseFindsIt) {
    SaveManager* store = GameObject::Create("Store")->AddComponent<SaveManager>();
    store->state.userName = "Ann";
    store->state.gyroMode = true;
    store->Save();
    Engine::Shutdown();
    Scenes::RegisterAll();
    SceneManager::LoadSceneImmediately(Scenes::kMainMenu);
    Wait(1.2);
    Shot("1-xr-home");
    const std::uint32_t career = Face("Career");
    EXPECT_GT(Blue(career), Red(career) + 40) << "the cyan career button, drawn where the mouse presses it";
    ASSERT_TRUE(Press("Multiplayer", [] { return OpenLobby() != nullptr; }));
    Wait(0.5);
    Shot("1-xr-lobby");
}

}  // namespace
}  // namespace zentara::test
