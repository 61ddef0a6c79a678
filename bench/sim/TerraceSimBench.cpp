// Frames of the heaviest terrace game (see HeaviestTerrace.h) played headless by autoplay, as
// zentara-sim plays them, once every enemy is out; beside the arena's level 46 in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "HeaviestTerrace.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr double kFrame = 1.0 / 50.0;

void BM_TerraceHeaviestFrame(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zentara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data()) || platform::PlayerPrefs::Open(dir)) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    platform::Engine::Shutdown();
    platform::PlayerPrefs::DeleteAll();
    {
        zentara::GameSession session(zentara::bench::HeaviestTerraceSetup(1));
        zentara::bench::AskForTheMost();
        platform::HeadlessApp app(kFrame);
        auto frame = [&] {
            zentara::bench::KeepEveryoneAlive();
            session.BeforeFrame(static_cast<float>(kFrame));
            app.RunFrame();
            session.AfterFrame();
        };
        frame();
        zentara::bench::HoldTheMines();
        for (int i = 0; i < 120 * 50 && !zentara::bench::AllSent(); ++i) frame();
        for (int i = 0; i < 5 * 50; ++i) frame();  // the last ones drop, the drones reach their routes
        for (auto _ : state) frame();
        state.SetItemsProcessed(state.iterations());  // items = simulated frames
        state.counters["enemies"] = zentara::bench::EnemiesAlive();
        state.counters["all_sent"] = zentara::bench::AllSent() ? 1 : 0;
    }
    platform::Engine::Shutdown();
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TerraceHeaviestFrame)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace
