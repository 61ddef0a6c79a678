// The logger and its store as the first scene carries them, on a real preferences store,
// with the events the logger sends noted as it sends them.
#pragma once

#include <string>
#include <vector>

#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "persistence/SaveTestFixture.h"
#include "platform/app/MainLoop.h"
#include "platform/net/Http.h"

namespace zentara::testing {

class AnalyticsTest : public SaveTest {
protected:
    AnalyticsTest() {
        static bool hooked = false;
        if (!hooked) platform::MainLoop::AddPollHook([] { platform::Http::Poll(); });
        hooked = true;
        CustomAnalytics::eventLogged = [this](const std::string& name) { events.push_back(name); };
    }
    ~AnalyticsTest() override {
        CustomAnalytics::eventLogged = nullptr;
        platform::Http::AbortAll();
    }

    /// The store's object first, then the logger's, as in the first scene.
    CustomAnalytics* MakeLogger() {
        Make("AnalyticsStore")->AddComponent<Quorin::Analytics::SaveManager>();
        return Make("Analytics")->AddComponent<CustomAnalytics>();
    }
    static Quorin::Analytics::SaveState& Record() { return Quorin::Analytics::SaveManager::instance->state; }

    std::vector<std::string> events;
};

}  // namespace zentara::testing
