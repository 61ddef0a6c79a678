// Frames of a level-46 arena game (20 robots, four portals) played headless by autoplay, as
// zentara-sim plays them. The player's health is raised so that every portal opens and all 20
// robots fly; when a game ends a new one starts outside the timing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameSession.h"
#include "gameplay/CareerRoboSpawn.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr double kFrame = 1.0 / 50.0;

std::unique_ptr<zentara::GameSession> NewGame(std::uint64_t seed) {
    platform::Engine::Shutdown();
    platform::PlayerPrefs::DeleteAll();
    zentara::GameSetup setup;
    setup.level = 46;
    setup.seed = seed;
    setup.autoplay = true;
    auto session = std::make_unique<zentara::GameSession>(setup);
    SaveManager::instance->state.health = 1e6f;
    SaveManager::instance->UpdateState();
    return session;
}

void BM_ArenaLevel46Frame(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zentara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data()) || platform::PlayerPrefs::Open(dir)) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    std::uint64_t seed = 1;
    auto session = NewGame(seed);
    platform::HeadlessApp app(kFrame);
    long games = 1, robotsDestroyed = 0;
    for (auto _ : state) {
        session->BeforeFrame(static_cast<float>(kFrame));
        app.RunFrame();
        session->AfterFrame();
        if (!session->results().empty()) {
            state.PauseTiming();
            robotsDestroyed += CareerRoboSpawn::instance->totalRobosDestroyed;
            session.reset();
            session = NewGame(++seed);
            ++games;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());  // items = simulated frames
    state.counters["games"] = static_cast<double>(games);
    state.counters["robots_per_finished_game"] =
        games > 1 ? static_cast<double>(robotsDestroyed) / static_cast<double>(games - 1) : 0.0;
    session.reset();
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ArenaLevel46Frame)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
