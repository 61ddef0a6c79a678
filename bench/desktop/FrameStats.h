// The window benchmarks' figures: every measured frame's times, reported as frames per second
// and percentiles of the whole frame, its logic (input to LateUpdate) and its drawing, in ms;
// and what a frame drew on average: cameras, draw calls and mesh triangles.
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
    void Add(platform::DesktopApp& app) {
        const platform::FrameTiming& timing = app.lastFrame();
        frames_.push_back(timing.frameMs);
        logic_.push_back(timing.logicMs);
        render_.push_back(timing.renderMs);
        const platform::gl::FrameStats& drawn = app.renderer().stats();
        cameras_ += drawn.cameras;
        drawCalls_ += drawn.drawCalls;
        triangles_ += static_cast<double>(drawn.triangles);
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
        const double n = std::max<double>(1, static_cast<double>(frames_.size()));
        state.counters["cameras"] = cameras_ / n;
        state.counters["draw_calls"] = drawCalls_ / n;
        state.counters["triangles"] = triangles_ / n;
    }

private:
    static double Percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
    }

    std::vector<double> frames_, logic_, render_;
    double cameras_ = 0, drawCalls_ = 0, triangles_ = 0;
};

}  // namespace zentara::bench
