// What every window benchmark stands on: a preferences store of its own in a temporary folder
// and a real window; both gone again, with the engine, when the benchmark ends.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/desktop/DesktopApp.h"
#include "platform/storage/PlayerPrefs.h"

namespace zentara::bench {

class BenchWindow {
public:
    /// Skips the benchmark with the reason when the store or the window cannot be opened; `app`
    /// is then empty.
    BenchWindow(benchmark::State& state, const platform::DesktopOptions& options)
        : dir_(std::filesystem::temp_directory_path() / ("zentara-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        if (auto error = platform::PlayerPrefs::Open(dir_.string())) {
            state.SkipWithError(error->c_str());
            return;
        }
        std::string why;
        app = platform::DesktopApp::Open(options, &why);
        if (!app) state.SkipWithError(("no window: " + why).c_str());
    }

    ~BenchWindow() {
        platform::Engine::Shutdown();
        app.reset();
        platform::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }

    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    std::unique_ptr<platform::DesktopApp> app;

private:
    std::filesystem::path dir_;
};

}  // namespace zentara::bench
