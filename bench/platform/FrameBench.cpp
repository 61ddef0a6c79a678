// Whole headless frames of a busy scene: 500 active objects, each with an Update, one running
// routine and a sphere collider (every other one a trigger), spread through the arena like
// robots. Reports the time per frame and per object.
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/math/Random.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

// Drifts around an orbit like a robot and pulses on a routine.
class Drifter : public Component {
public:
    float angle = 0;
    float orbit = 20;
    float height = 5;
    float speed = 10;  // units per second along the orbit, as a robot flies
    float pulse = 0;
    void Start() override { StartRoutine(PulseCo()); }
    void Update() override {
        angle += speed / orbit * Time::deltaTime;
        transform().SetLocalPosition({std::cos(angle) * orbit, height, std::sin(angle) * orbit});
    }

private:
    Routine PulseCo() {
        for (;;) {
            pulse = 1.0f - pulse;
            co_await NextFrame{};
        }
    }
};

void BuildScene(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("robot");
        auto* drifter = go->AddComponent<Drifter>();
        drifter->angle = Random::Range(0.0f, 6.28f);
        drifter->orbit = Random::Range(10.0f, 150.0f);
        drifter->height = Random::Range(-20.0f, 40.0f);
        go->AddComponent<SphereCollider>()->isTrigger = i % 2 == 0;
    }
}

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Shutdown();
    HeadlessApp app(1.0 / 60.0);
    BuildScene(count);
    app.RunFrames(10);
    for (auto _ : state) app.RunFrame();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    Engine::Shutdown();
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
