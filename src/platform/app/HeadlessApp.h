// The headless backend: no window, a stepped clock with a frame time the caller chooses,
// input and services driven by the test or the simulator. The game's clock stays stepped; the
// program may have frames keep pace with the wall clock while the network is busy.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/app/Backend.h"

namespace platform {

class HeadlessApp : public Backend {
public:
    explicit HeadlessApp(double frameSeconds = 1.0 / 60.0);

    double frameTime() const { return frameSeconds_; }
    void SetFrameTime(double seconds) { frameSeconds_ = seconds; }

    void RunFrame();
    void RunFrames(int count);
    /// Runs frames until pred() holds after a frame, the app quits, or maxFrames have run.
    /// True when pred() held.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames);
    /// Frames run by this app so far.
    long framesRun() const { return framesRun_; }
    /// While the network is busy (Http::Busy), and for a second of game time after each request
    /// is sent, each frame takes its frame time of wall time too, so what waits for a server (a
    /// time-out, a pause between tries) waits as long as in a window, and requests go out no
    /// faster than a window sends them; otherwise frames run as fast as they can. Off by
    /// default (tests step the clock).
    void FollowWallClockForNetwork(bool on) { followWallClock_ = on; }

    double BeginFrame() override;
    /// Every camera makes its (blank) image and runs its post-processing, as on the desktop.
    void Render() override;

private:
    double frameSeconds_;
    long framesRun_ = 0;
    bool followWallClock_ = false;
    static constexpr double kPacedAfterRequestSeconds = 1.0;
    std::uint64_t requestsSeen_ = 0;  // Http::Started at the last frame
    long pacedFrames_ = 0;            // frames still to play in wall time after a request
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

}  // namespace platform
