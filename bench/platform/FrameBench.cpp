// Whole headless frames of a busy scene: 500 active objects, each with an Update, one running
// routine and a collider. Reports the time per frame and per object.
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

using namespace platform;

namespace {

// Drifts around an orbit like a robot and pulses on a routine.
class Drifter : public Component {
public:
    float angle = 0;
    float pulse = 0;
    void Start() override { StartRoutine(PulseCo()); }
    void Update() override {
        angle += 30.0f * 0.0167f;
        transform().SetLocalPosition({std::cos(angle) * 20.0f, 5.0f, std::sin(angle) * 20.0f});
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
        go->AddComponent<Drifter>()->angle = Random::Range(0.0f, 6.28f);
    }
}

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::ResetForTests();
    HeadlessApp app(1.0 / 60.0);
    BuildScene(count);
    app.RunFrames(10);
    for (auto _ : state) app.RunFrame();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    Engine::ResetForTests();
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
