// The menus in a real window, clicked through with the mouse as a player would: the scenes of
// src/content on a fresh save in the test's directory, the game's own server embedded. With
// ZENTARA_SCREENSHOTS set to a directory, Shot writes each screen there as PNG for a person to
// look at.
#pragma once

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
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TempDir.h"
#include "ui/BackButton.h"
#include "services/FadeManager.h"
#include "ui/NCanvas.h"
#include "ui/OfferPopup.h"
#include "ui/menus/MenuManager.h"
#include "xr/LensCorrection.h"
#include "zentara/server/EmbeddedServer.h"

namespace zentara::test {

using namespace platform;

class MenuWindowTest : public DesktopTest {
protected:
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.width = windowWidth;
        o.height = windowHeight;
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
    /// Where the control is drawn on the screen: its rectangle, moved by the lens of the camera
    /// that shows it when it hangs in the world (the lens bends the camera's whole picture).
    static Rect Drawn(Selectable& control) {
        RectTransform& rect = RectTransform::Of(control.gameObject());
        const Rect r = rect.screenRect();
        const Vector2 shown = LensCorrection::WhereDrawn(rect);
        return {shown.x - r.width / 2, shown.y - r.height / 2, r.width, r.height};
    }
    /// A left click in the middle of the control, as the window's mouse.
    bool Click(const std::string& name) {
        Selectable* control = Control(name);
        if (!control) return false;
        ClickAt(Drawn(*control));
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
        const Rect rect = Drawn(*control);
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

    int windowWidth = 1280, windowHeight = 720;  // set before SetUp opens the window
    zentara::testing::TempDir dir;
    std::unique_ptr<server::EmbeddedServer> server;
    std::string shotDir;
};

inline bool Shown(const platform::GameObject* go) { return go && go->activeInHierarchy(); }
inline NPreMultiplayer* OpenLobby() {
    for (NPreMultiplayer* lobby : FindObjectsOfType<NPreMultiplayer>())
        if (lobby->isActiveAndEnabled()) return lobby;
    return nullptr;
}

}  // namespace zentara::test
