// Recording a run and playing one back, frame by frame, at the main loop's tap (replay/ReplayFile.h
// has the format). What varies from run to run is taken at the start of every frame: the frame
// time, the wall clock (frozen for the frame, so every read in it agrees), the input as fed, the
// screen size, the focus, a quit; and each HTTP request's outcome in the frame it finished.
// Playing back puts all of it in place again and answers the requests from the recording, so
// a replay never reaches the network.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/app/MainLoop.h"
#include "app/ReplayFile.h"

namespace zentara::Replay {

namespace MainLoop = platform::MainLoop;

class Recorder : public MainLoop::FrameTap {
public:
    /// Opens `path` for writing; nothing, with one line in *error, when it cannot.
    static std::unique_ptr<Recorder> Create(const std::string& path, std::string* error);
    ~Recorder() override;

    /// Writes the header, freezes the clock at its time and starts recording every frame.
    void Start(const Header& header);
    /// Writes the end line and stops recording. False (with one line in *error) when the file
    /// could not be written whole.
    bool Finish(std::string* error);

    double Begin(double frameSeconds) override;
    void End() override;

private:
    explicit Recorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void Write(const std::string& text);

    std::FILE* file_;
    std::string path_;
    std::int64_t startClock_ = 0;
    Frame frame_, previous_;
    long frames_ = 0;
    bool writeFailed_ = false;
};

class Player : public MainLoop::FrameTap {
public:
    explicit Player(Recording recording);
    ~Player() override;

    const Header& header() const { return recording_.header; }
    /// Freezes the clock at the header's time and starts playing the frames back.
    void Start();
    /// Frames still to play (none once the replay went another way than the recording).
    bool HasFrame() const { return !stopped_ && next_ < recording_.frames.size(); }
    long framesPlayed() const { return static_cast<long>(next_); }
    /// Why the replay stopped early or differs from the recording; empty when it played whole.
    std::string Problem() const;
    void Stop();

    double Begin(double frameSeconds) override;
    void End() override;

private:
    std::optional<Http::Outcome> Answer(std::uint64_t serial, const std::string& url);
    void Diverged(const std::string& why);

    Recording recording_;
    std::size_t next_ = 0;
    const Frame* current_ = nullptr;
    std::size_t httpAnswered_ = 0;
    bool stopped_ = false;
    bool started_ = false;
    std::string divergence_;
};

}  // namespace zentara::Replay
