// The cost of the flag pictures: one picture read from the shipped files, decoded and halved,
// and the whole list of them as the first scene that shows flags reads it (once per run).
//
//   flags_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "content/Flags.h"

namespace {

void OneFlag(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zentara::Flags::Load("de.png", "de"));
}
BENCHMARK(OneFlag)->Unit(benchmark::kMillisecond);

// One after another, as the list was first read.
void WholeListOneByOne(benchmark::State& state) {
    const auto& codes = zentara::Flags::Codes();
    for (auto _ : state)
        for (const std::string& code : codes) benchmark::DoNotOptimize(zentara::Flags::Load(code + ".png", code));
    state.counters["flags"] = static_cast<double>(codes.size());
}
BENCHMARK(WholeListOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// As Sprites() reads it, on a few threads.
void WholeList(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zentara::Flags::LoadAll(zentara::Flags::Codes()));
}
BENCHMARK(WholeList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
