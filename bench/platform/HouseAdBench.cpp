// The house ad's video: what its first showing costs (painting the first frame of the poster's
// loop, and one more frame of the loop, each once a run) and what one frame of an open ad costs
// (the animation and the UI under it, headless).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/services/AdPanel.h"
#include "platform/services/HouseAdArt.h"

using namespace platform;

namespace {

// Only the first call paints: one iteration, in a fresh process per repetition.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HouseAdArt::PosterFrame(0));
}
// A later frame of the loop, painted while the ad plays (the sky is the first frame's).
void BM_LaterFrame(benchmark::State& state) {
    HouseAdArt::PosterFrame(0);
    for (auto _ : state) benchmark::DoNotOptimize(HouseAdArt::PosterFrame(1));
}

void BM_OpenAdFrame(benchmark::State& state) {
    Engine::Shutdown();
    HeadlessApp app(1.0 / 60.0);
    AdPanel::Open(1e9, false, nullptr, nullptr);
    app.RunFrames(10);
    for (auto _ : state) app.RunFrame();
    Engine::Shutdown();
}

}  // namespace

BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAdFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
