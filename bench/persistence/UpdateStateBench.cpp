// The cost of committing the progress record: SaveManager::UpdateState() serializes, encrypts
// and stores the record, then reads it back and parses it (the text it reads is the envelope it
// has just sealed, so no second decryption), on a real SQLite file.
// The parts are measured in the same run so they can be compared with the whole.
//
//   persistence_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "persistence/SaveHelper.h"
#include "persistence/SaveManager.h"
#include "platform/scene/GameObject.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

// A data directory on the machine's disk, opened once for the whole run.
class Store {
public:
    Store() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentara-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        platform::Settings::LoadShipped();
        if (auto error = platform::PlayerPrefs::Open(dir_)) std::fprintf(stderr, "%s\n", error->c_str());
    }
    ~Store() {
        platform::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
};

Store& TheStore() {
    static Store store;
    return store;
}

SaveManager& Manager() {
    TheStore();
    static SaveManager* manager = platform::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    return *manager;
}

void BM_UpdateState(benchmark::State& state) {
    SaveManager& manager = Manager();
    for (auto _ : state) {
        manager.state.tokens += 1;  // a change to commit, as the game makes one
        manager.UpdateState();
    }
    benchmark::DoNotOptimize(manager.state.tokens);
}
BENCHMARK(BM_UpdateState);

void BM_Serialize(benchmark::State& state) {
    const SaveState record;
    for (auto _ : state) benchmark::DoNotOptimize(SaveHelper::Serialize(record));
}
BENCHMARK(BM_Serialize);

void BM_Deserialize(benchmark::State& state) {
    const std::string xml = SaveHelper::Serialize(SaveState{});
    for (auto _ : state) benchmark::DoNotOptimize(SaveHelper::Deserialize(xml));
}
BENCHMARK(BM_Deserialize);

void BM_Encrypt(benchmark::State& state) {
    TheStore();
    const std::string xml = SaveHelper::Serialize(SaveState{});
    for (auto _ : state) benchmark::DoNotOptimize(SaveHelper::Encrypt(xml));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_Encrypt);

// A text that is not the envelope sealed last is decrypted: what a start of the game pays.
void BM_Decrypt(benchmark::State& state) {
    TheStore();
    const std::string envelope = SaveHelper::Encrypt(SaveHelper::Serialize(SaveState{}));
    SaveHelper::Encrypt("another text");
    for (auto _ : state) benchmark::DoNotOptimize(SaveHelper::Decrypt(envelope));
}
BENCHMARK(BM_Decrypt);

// The read-back of a commit: the envelope sealed last opens without a decryption.
void BM_OpenLastSealed(benchmark::State& state) {
    TheStore();
    const std::string envelope = SaveHelper::Encrypt(SaveHelper::Serialize(SaveState{}));
    for (auto _ : state) benchmark::DoNotOptimize(SaveHelper::Decrypt(envelope));
}
BENCHMARK(BM_OpenLastSealed);

void BM_StoreAndReadBack(benchmark::State& state) {
    TheStore();
    const std::string envelope = SaveHelper::Encrypt(SaveHelper::Serialize(SaveState{}));
    for (auto _ : state) {
        platform::PlayerPrefs::SetString("bench", envelope);
        benchmark::DoNotOptimize(platform::PlayerPrefs::HasKey("bench"));
        benchmark::DoNotOptimize(platform::PlayerPrefs::GetString("bench"));
    }
}
BENCHMARK(BM_StoreAndReadBack);

// A write that keeps the text it replaces in the history (what the record stores do), beside a
// plain write of the same changing texts: the history's cost is the difference.
void StoreChanging(benchmark::State& state, bool keepHistory) {
    TheStore();
    SaveState record;
    for (auto _ : state) {
        record.tokens += 1;
        const std::string envelope = SaveHelper::Encrypt(SaveHelper::Serialize(record));
        if (keepHistory) platform::PlayerPrefs::SetStringKeepingHistory("bench-history", envelope);
        else platform::PlayerPrefs::SetString("bench-plain", envelope);
    }
}
void BM_StorePlain(benchmark::State& state) { StoreChanging(state, false); }
void BM_StoreKeepingHistory(benchmark::State& state) { StoreChanging(state, true); }
BENCHMARK(BM_StorePlain);
BENCHMARK(BM_StoreKeepingHistory);

}  // namespace

BENCHMARK_MAIN();
