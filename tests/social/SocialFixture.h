// The fixture of the sharing and reminder tests: a fresh engine with the shipped settings, a
// real preferences store, and every folder the game writes to (data, cache, desktop, config)
// under one temporary home; the save store and the event logger of the first scene.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

namespace zentara::test {

class SocialTest : public EngineTest {
protected:
    SocialTest()
        : homeEnv("HOME", home.path().c_str()),
          cacheEnv("XDG_CACHE_HOME", (home / "cache").c_str()),
          configEnv("XDG_CONFIG_HOME", (home / "config").c_str()) {
        platform::Settings::Reset();
        platform::Settings::LoadShipped();
        platform::Settings::SetString("storage.dataDir", dataDir());
        if (auto error = platform::PlayerPrefs::Open(dataDir())) ADD_FAILURE() << *error;
        CustomAnalytics::eventLogged = [this](const std::string& name) { events.push_back(name); };
        Make("SaveManager")->AddComponent<SaveManager>();
        Make("AnalyticsSaveManager")->AddComponent<Quorin::Analytics::SaveManager>();
        Make("CustomAnalytics")->AddComponent<CustomAnalytics>();
        Frames(1);
        events.clear();  // the start-of-run report
    }
    ~SocialTest() override {
        CustomAnalytics::eventLogged = nullptr;
        platform::Engine::Shutdown();
        platform::PlayerPrefs::Close();
        platform::Settings::Reset();
    }

    std::string dataDir() const { return home / "data"; }
    std::string cacheDir() const { return home / "cache/zentara"; }
    long Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
    SaveState& state() { return SaveManager::instance->state; }

    testing::TempDir home;
    testing::ScopedEnv homeEnv, cacheEnv, configEnv;
    std::vector<std::string> events;
};

}  // namespace zentara::test
