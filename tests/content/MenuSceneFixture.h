// The menu scenes as a player meets them: the real scenes of src/content loaded on a fresh save,
// buttons pressed through the mouse and the UI's event system, the game server a real one on
// 127.0.0.1 (the embedded server, or a scripted one for the replies it would never give).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "content/Scenes.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/app/Engine.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "xr/LensCorrection.h"
#include "zentara/server/EmbeddedServer.h"

namespace zentara::test {

/// Holds a scripted server's answers until the test lets them go (or the test ends).
class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class MenuSceneTest : public EngineTest {
protected:
    MenuSceneTest() {
        platform::Settings::Reset();
        platform::Settings::LoadShipped();
        if (auto error = platform::PlayerPrefs::Open(dir.path())) ADD_FAILURE() << *error;
        Scenes::RegisterAll();
    }
    ~MenuSceneTest() override {
        gate.Open();
        platform::Engine::Shutdown();  // the managers go before their store closes
        platform::PlayerPrefs::Close();
        platform::Settings::Reset();
    }

    /// The game's own server, embedded, with its database in the test's directory.
    void UseEmbeddedServer() {
        std::string error;
        server::EmbeddedServerOptions options;
        options.sqlitePath = dir / "server.sqlite";
        embedded = server::EmbeddedServer::Start(options, &error);
        ASSERT_TRUE(embedded) << error;
        platform::Settings::SetString("server.baseUrl", embedded->BaseUrl());
    }
    /// A scripted server for the game server and the geolocation service alike.
    void UseScriptedServer(zentara::testing::TestHttpServer::Handler handler) {
        scripted = std::make_unique<zentara::testing::TestHttpServer>(std::move(handler));
        platform::Settings::SetString("server.baseUrl", scripted->url());
    }

    void Load(int scene) { platform::SceneManager::LoadSceneImmediately(scene); }
    /// A new device: no objects, no save, the servers as they were.
    void StartAfresh() {
        platform::Engine::Shutdown();
        platform::PlayerPrefs::DeleteAll();
        Scenes::RegisterAll();
    }
    int ActiveScene() const { return platform::SceneManager::GetActiveScene().buildIndex; }
    SaveState& Progress() const { return SaveManager::instance->state; }
    /// Stores the progress record as an earlier run would have left it.
    void StoreProgress(const SaveState& state) {
        SaveManager* manager = Make("Store")->AddComponent<SaveManager>();
        manager->state = state;
        manager->Save();
        platform::Engine::Shutdown();
        Scenes::RegisterAll();
    }

    /// Frames with a little real time between them, so replies of the server thread come in,
    /// until `done` holds; false when `seconds` of real time pass first (a guard against a hang).
    bool RunUntilAnswered(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }

    /// The active, usable button (or field) of that name, or null.
    platform::Selectable* Control(const std::string& name) const {
        for (platform::Selectable* control : platform::FindObjectsOfType<platform::Selectable>())
            if (control->gameObject().name == name && control->IsInteractable()) return control;
        return nullptr;
    }
    /// Where the control's middle is drawn: a menu hanging in the world is seen through the
    /// camera's lens.
    static platform::Vector2 Middle(const platform::Selectable& control) {
        return LensCorrection::WhereDrawn(platform::RectTransform::Of(control.gameObject()));
    }
    /// Whether a press in the middle of the control reaches it (nothing lies over it).
    static bool Reachable(const platform::Selectable& control) {
        const auto hits = platform::EventSystem::RaycastAll(Middle(control));
        return !hits.empty() && hits.front().gameObject && hits.front().gameObject->transform().IsChildOf(control.transform());
    }
    /// A click of the mouse in the middle of the control, pressed in one frame and released in
    /// the next, as a player's; false when no such control is on screen. The press goes to
    /// whatever lies on top there, as a player's would.
    bool Click(const std::string& name) {
        platform::Selectable* control = Control(name);
        if (!control) return false;
        Click(*control);
        return true;
    }
    void Click(const platform::Selectable& control) {
        platform::InputFeed::SetMousePosition(Middle(control));
        platform::InputFeed::PressMouseButton(0);
        Frames(1);
        platform::InputFeed::ReleaseMouseButton(0);
        Frames(1);
    }

    /// Closes what comes up over the home panel by itself (the other games' promotion).
    void ClosePopups() {
        for (platform::Selectable* control : platform::FindObjectsOfType<platform::Selectable>())
            if (control->gameObject().name == "Close" && control->IsInteractable() && Reachable(*control)) Click(*control);
    }

    zentara::testing::TempDir dir;
    Gate gate;
    std::unique_ptr<server::EmbeddedServer> embedded;
    std::unique_ptr<zentara::testing::TestHttpServer> scripted;
};

}  // namespace zentara::test
