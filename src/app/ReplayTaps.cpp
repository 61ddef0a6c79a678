/*
 * Hooks into the main loop, the clock and HTTP, either to record each frame or to put a recorded
 * one in its place. The Recorder gathers clock, input and finished requests in frame_ from Begin
 * on and writes them as one line in End. The Player sets clock, screen, focus and input from the
 * next recorded frame in Begin and answers requests out of it until End. The hooks set by Start
 * point to the object, so it must stay where it is until they are taken out again.
 */
#include "app/ReplayTaps.h"

#include <cerrno>
#include <cstring>

#include "platform/device/Application.h"
#include "platform/time/Clock.h"

namespace zentara::Replay {
using namespace platform;  // the clock, input, screen and HTTP hooks the taps set

namespace {

double OffsetHours(std::int64_t seconds) { return static_cast<double>(seconds) / 3600.0; }

// The system's wall clock and zone offset, whether or not the clock is frozen at the moment.
std::pair<std::int64_t, std::int64_t> SystemClock() {
    // A fixed clock would return the frozen time. The clock is left running here, and Begin fixes
    // it again.
    Clock::Unfix();
    const std::int64_t utc = Clock::UtcNowTicks();
    const std::int64_t local = Clock::NowTicks();
    const std::int64_t offset = (local - utc + Clock::TicksPerSecond / 2) / Clock::TicksPerSecond;
    return {utc, offset};
}

}  // namespace

// ---- recording ----

std::unique_ptr<Recorder> Recorder::Create(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<Recorder>(new Recorder(file, path));
}

Recorder::~Recorder() {
    // The hooks go first, as they point to this object. After Finish file_ is null, so the file is
    // not closed twice.
    MainLoop::SetFrameTap(nullptr);
    Http::SetRecorder(nullptr);
    if (file_) std::fclose(file_);
}

void Recorder::Write(const std::string& text) {
    // A failure is only noted, so the game plays on; Finish reports it.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) writeFailed_ = true;
    // Flushed every frame: a run that crashes leaves a replay up to its last whole frame.
    if (std::fflush(file_) != 0) writeFailed_ = true;
}

void Recorder::Start(const Header& header) {
    startClock_ = header.clockUtc;
    previous_.clockUtc = startClock_;
    Clock::Fix(header.clockUtc, OffsetHours(header.clockOffsetSeconds));
    Write(HeaderText(header));
    Http::SetRecorder([this](const Http::Outcome& outcome) { frame_.http.push_back(outcome); });
    MainLoop::SetFrameTap(this);
}

double Recorder::Begin(double frameSeconds) {
    frame_ = Frame{};
    frame_.seconds = frameSeconds;
    const auto [utc, offset] = SystemClock();
    // Held for the frame, so that the game reads the very time that is recorded.
    Clock::Fix(utc, OffsetHours(offset));
    frame_.clockUtc = utc;
    frame_.screenWidth = Screen::width;
    frame_.screenHeight = Screen::height;
    frame_.focused = Application::isFocused();
    frame_.quit = Application::quitRequested();
    frame_.input = InputFeed::PeekFed();
    return frameSeconds;
}

void Recorder::End() {
    // Must come before the move below, which empties frame_. The first frame has no previous one
    // and so writes its levels in full.
    Write(FrameLine(frame_, frames_ ? &previous_ : nullptr, startClock_));
    previous_ = std::move(frame_);
    ++frames_;
}

bool Recorder::Finish(std::string* error) {
    MainLoop::SetFrameTap(nullptr);
    Http::SetRecorder(nullptr);
    Write(EndLine(frames_));
    // Closing can fail as well, so its result counts beside that of the writes.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!writeFailed_ && closed) return true;
    if (error) *error = "the replay " + path_ + " could not be written whole";
    return false;
}

// ---- playing back ----

Player::Player(Recording recording) : recording_(std::move(recording)) {}

Player::~Player() { Stop(); }

void Player::Start() {
    const Header& h = recording_.header;
    Clock::Fix(h.clockUtc, OffsetHours(h.clockOffsetSeconds));
    Http::SetPlayback([this](std::uint64_t serial, const std::string& url) { return Answer(serial, url); });
    MainLoop::SetFrameTap(this);
    started_ = true;
}

void Player::Stop() {
    if (!started_) return;
    started_ = false;
    MainLoop::SetFrameTap(nullptr);
    Http::SetPlayback(nullptr);
}

double Player::Begin(double frameSeconds) {
    if (!HasFrame()) {  // a frame past the recording (a window closing): nothing is fed
        current_ = nullptr;
        InputFeed::ReplaceFed({});
        return frameSeconds;
    }
    // next_ moves on at once, so during the frame it is the frame's number counted from 1, as
    // Diverged prints it.
    const Frame& f = recording_.frames[next_++];
    current_ = &f;
    httpAnswered_ = 0;
    Clock::Fix(f.clockUtc, OffsetHours(recording_.header.clockOffsetSeconds));
    Screen::width = f.screenWidth;
    Screen::height = f.screenHeight;
    Application::SetFocused(f.focused);
    if (f.quit) Application::Quit();
    InputFeed::ReplaceFed(f.input);
    return f.seconds;
}

void Player::End() {
    // Answer counts each recorded outcome it hands out; two recorded and one asked for means the
    // run has parted from the recording.
    if (current_ && !stopped_ && httpAnswered_ != current_->http.size())
        Diverged("a request recorded as finished in this frame was never made");
    current_ = nullptr;
    if (!HasFrame()) Application::Quit();  // the recording ends here
}

std::optional<Http::Outcome> Player::Answer(std::uint64_t serial, const std::string& url) {
    // Nothing is returned outside a recorded frame, or when this frame's list does not hold the
    // serial.
    if (!current_) return std::nullopt;
    for (const Http::Outcome& o : current_->http) {
        if (o.serial != serial) continue;
        if (o.url != url) {
            Diverged("request " + std::to_string(serial) + " went to another address than recorded");
            // The caller gets a failed outcome with status 0 instead of an answer meant for
            // another address.
            return Http::Outcome{serial, url, 0, true, {}, "not in the replay"};
        }
        ++httpAnswered_;
        return o;
    }
    return std::nullopt;
}

void Player::Diverged(const std::string& why) {
    // Only the first divergence is kept, since later ones may just follow from it.
    if (!divergence_.empty()) return;
    divergence_ = "the replay went another way than the recording at frame " + std::to_string(next_) + ": " + why;
    stopped_ = true;
}

std::string Player::Problem() const {
    if (!divergence_.empty()) return divergence_;
    // With frames still unplayed, the place where the file breaks off was not reached, so its
    // problem is not reported.
    if (next_ < recording_.frames.size()) return {};
    return recording_.problem;
}

}  // namespace zentara::Replay
