// The window benchmarks' figures: every measured frame's times, reported as frames per second
// and percentiles of the whole frame, its logic (input to LateUpdate) and its drawing, in ms.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/desktop/DesktopApp.h"

namespace zentara::bench {

class FrameStats {
public:
    void Add(const platform::FrameTiming& timing) {
        frames_.push_back(timing.frameMs);
        logic_.push_back(timing.logicMs);
        render_.push_back(timing.renderMs);
    }

    void Report(benchmark::State& state) const {
        double total = 0;
        for (double f : frames_) total += f;
        state.counters["fps"] = static_cast<double>(frames_.size()) * 1000.0 / std::max(total, 1e-9);
        for (auto [name, values] : {std::pair{"frame", &frames_}, {"logic", &logic_}, {"render", &render_}}) {
            state.counters[std::string(name) + "_p50_ms"] = Percentile(*values, 0.50);
            state.counters[std::string(name) + "_p95_ms"] = Percentile(*values, 0.95);
            state.counters[std::string(name) + "_p99_ms"] = Percentile(*values, 0.99);
        }
    }

private:
    static double Percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
    }

    std::vector<double> frames_, logic_, render_;
};

}  // namespace zentara::bench
