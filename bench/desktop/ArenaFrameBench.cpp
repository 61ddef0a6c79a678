// Frames of the arena game in a real 1280 × 720 window (run under Xvfb for the software
// renderer): 20 robots kept in front of the player, the autoplay shooting at them. Reports
// frames per second and percentiles of the frame, its logic (input to LateUpdate) and its
// drawing, in milliseconds. Uncapped measures what the machine can do; capped is the game as
// played (60 frames a second at most). The views side by side: normal, VR (two eyes and their
// lens steps) and AR (over the synthetic camera's 640 × 480 picture), each in the same run.
// ZENTARA_BENCH_SHOT=file.png keeps the last frame (of each view: the name gets the view's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchWindow.h"
#include "FrameStats.h"
#include "content/GameSession.h"
#include "content/RobotKinds.h"
#include "enemies/RoboHealth.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "platform/app/desktop/DesktopApp.h"
#include "platform/device/camera/WebCamTexture.h"
#include "platform/math/Random.h"
#include "platform/scene/Find.h"

using namespace platform;

namespace {

constexpr int kRobots = 20;

// The workload, not the game's rules: the level never ends and the player never dies, and
// robots come out of the pool until 20 fly in front of the player.
void KeepTwentyRobots() {
    if (CareerRoboSpawn* spawner = CareerRoboSpawn::instance.get()) spawner->totalRobosSpawned = 1000000;
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->currentHealth = health->maxHealth;
    ObjectsPooler* pool = ObjectsPooler::instance.get();
    if (!pool) return;
    int alive = static_cast<int>(FindObjectsOfType<RoboHealth>().size());
    const std::vector<std::string> names = zentara::RobotNames();
    for (int i = alive; i < kRobots; ++i) {
        Vector3 at{Random::Range(-60.0f, 60.0f), Random::Range(5.0f, 40.0f), Random::Range(70.0f, 130.0f)};
        pool->InstantiatePooledObject(names[static_cast<size_t>(i) % 3], at, Quaternion::LookRotation(-at));
    }
}

void ArenaFrames(benchmark::State& state, bool capped, zentara::ViewChoice view = zentara::ViewChoice::normal) {
    DesktopOptions options;
    options.capFrameRate = capped;
    options.audio = false;
    zentara::bench::BenchWindow window(state, options);
    if (!window.app) return;
    DesktopApp* app = window.app.get();
    {
        zentara::GameSetup setup;
        setup.level = 2;
        setup.mode = 0;
        setup.autoplay = true;
        setup.seed = 3;
        setup.view = view;
        WebCamTexture::AddSyntheticCamera({});  // the AR view's camera picture
        zentara::GameSession session(setup);
        auto frame = [&] {
            KeepTwentyRobots();
            session.BeforeFrame(1 / 60.0f);
            app->RunFrame();
            session.AfterFrame();
        };
        for (int i = 0; i < 90; ++i) frame();  // portals open, pools fill, shaders warm up

        zentara::bench::FrameStats stats;
        for (auto _ : state) {
            frame();
            stats.Add(*app);
        }
        // A person can look at what was measured: ZENTARA_BENCH_SHOT names a PNG for the last frame.
        if (const char* shot = std::getenv("ZENTARA_BENCH_SHOT"))
            app->WriteScreenshot(std::string(shot) + "-" + zentara::ViewChoiceName(view) + ".png");
        stats.Report(state);
        state.counters["robots"] = static_cast<double>(FindObjectsOfType<RoboHealth>().size());
    }
}

void BM_ArenaTwentyRobotsUncapped(benchmark::State& state) { ArenaFrames(state, false); }
void BM_ArenaTwentyRobotsCapped60(benchmark::State& state) { ArenaFrames(state, true); }
void BM_ViewNormalUncapped(benchmark::State& state) { ArenaFrames(state, false, zentara::ViewChoice::normal); }
void BM_ViewVRUncapped(benchmark::State& state) { ArenaFrames(state, false, zentara::ViewChoice::vr); }
void BM_ViewARUncapped(benchmark::State& state) { ArenaFrames(state, false, zentara::ViewChoice::ar); }
void BM_ViewVRCapped60(benchmark::State& state) { ArenaFrames(state, true, zentara::ViewChoice::vr); }

BENCHMARK(BM_ArenaTwentyRobotsUncapped)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArenaTwentyRobotsCapped60)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewNormalUncapped)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewVRUncapped)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewARUncapped)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewVRCapped60)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
