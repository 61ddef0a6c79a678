// Frames of the heaviest terrace game (see bench/sim/HeaviestTerrace.h: every kind at the most a
// level can bring, all kept alive, the autoplay shooting) in a real 1280 × 720 window (run under
// Xvfb for the software renderer). Reports frames per second and percentiles of the frame, its
// logic and its drawing, in milliseconds; capped is the game as played (60 frames a second at
// most). ZENTARA_BENCH_SHOT=file keeps the last frame as file-terrace.png.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../sim/HeaviestTerrace.h"
#include "BenchWindow.h"
#include "FrameStats.h"
#include "platform/app/desktop/DesktopApp.h"

using namespace platform;

namespace {

void TerraceFrames(benchmark::State& state, bool capped) {
    DesktopOptions options;
    options.capFrameRate = capped;
    options.audio = false;
    options.fixedFrameSeconds = 1 / 60.0;  // the same game whatever the machine's speed
    zentara::bench::BenchWindow window(state, options);
    if (!window.app) return;
    DesktopApp* app = window.app.get();
    {
        zentara::GameSession session(zentara::bench::HeaviestTerraceSetup(3));
        zentara::bench::AskForTheMost();
        auto frame = [&] {
            zentara::bench::KeepEveryoneAlive();
            session.BeforeFrame(1 / 60.0f);
            app->RunFrame();
            session.AfterFrame();
        };
        frame();
        zentara::bench::HoldTheMines();
        for (int i = 0; i < 60 * 60 && !zentara::bench::AllSent(); ++i) frame();
        for (int i = 0; i < 3 * 60; ++i) frame();  // the last ones land, shaders warm up

        zentara::bench::FrameStats stats;
        for (auto _ : state) {
            frame();
            stats.Add(*app);
        }
        if (const char* shot = std::getenv("ZENTARA_BENCH_SHOT")) app->WriteScreenshot(std::string(shot) + "-terrace.png");
        stats.Report(state);
        state.counters["enemies"] = zentara::bench::EnemiesAlive();
    }
}

void BM_TerraceHeaviestUncapped(benchmark::State& state) { TerraceFrames(state, false); }
void BM_TerraceHeaviestCapped60(benchmark::State& state) { TerraceFrames(state, true); }

BENCHMARK(BM_TerraceHeaviestUncapped)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TerraceHeaviestCapped60)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
