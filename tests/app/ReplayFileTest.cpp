// The replay file: what is written reads back the same, any changed byte is found, and a
// recording plays back into the frame's input, time, clock and HTTP answers.
#include "app/ReplayFile.h"

#include <gmock/gmock.h>

#include "app/ReplayTaps.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;
namespace Replay = zentara::Replay;
using detail::InputEvent;
using Kind = InputEvent::Kind;
using ::testing::HasSubstr;

// Values chosen to strain the format: the largest 64-bit seed, a negative clock offset (-19800 s
// is five and a half hours behind UTC), a comma inside a setting, a space in a preference's name,
// an empty preference, and "=" inside a value, where it must not be taken for a separator.
// Preferences carry a type letter and keep their value as text.
Replay::Header SampleHeader() {
    Replay::Header h;
    h.seed = 18446744073709551615ull;
    h.clockUtc = Clock::FromUnixSeconds(1'800'000'000);
    h.clockOffsetSeconds = -19800;
    h.options = {{"scene", "0"}, {"view", "vr"}};
    h.settings = {{"server.baseUrl", "'http://127.0.0.1:8080'"}, {"ads.sdk.videoPlacements", "'video,rewardedVideo'"}};
    h.prefs = {{"system", 's', "QUJD+/=="}, {"Quorin_joystickPrefs_Pad 1", 's', ""}, {"n", 'i', "-7"}, {"f", 'f', "0.1"}};
    return h;
}

// Two frames with every kind of token; texts with the characters the format escapes.
std::vector<Replay::Frame> SampleFrames(std::int64_t start) {
    Replay::Frame a;
    a.seconds = 1.0 / 60.0;
    // The same step as the seconds above, in clock ticks: 10,000,000 / 60 rounds to 166,667.
    a.clockUtc = start + 166'667;
    a.screenWidth = 1280;
    a.screenHeight = 720;
    a.focused = true;
    // Escape goes down and up within this one frame, with touches in between, so the order of the
    // events has to survive as well as their content.
    a.input.events = {InputEvent{Kind::KeyDown, KeyCode::Escape, 0, {}}, InputEvent{Kind::TouchBegin, KeyCode::None, 0, {12.5f, 700.25f}},
                      InputEvent{Kind::TouchMove, KeyCode::None, 0, {13.f, 690.f}}, InputEvent{Kind::KeyUp, KeyCode::Escape, 0, {}}};
    a.input.levels.mouse = {0.1f, 719.9f};
    a.input.levels.axes = {{"Axis3", -0.5f}, {"Horizontal", 1.0f}};
    a.input.levels.joysticks = {"Pad, the first", ""};
    a.input.levels.acceleration = {0, -1, 0.25f};
    a.input.levels.head = Quaternion{0.1f, 0.2f, 0.3f, 0.9f};
    a.input.levels.headFed = true;
    a.input.levels.touchSupported = true;
    a.input.scroll = -1.5f;
    // A two-byte UTF-8 letter, spaces, a percent sign, separators and a line break; a frame is one
    // line of the file, so the break cannot be written raw.
    a.input.text = "Zo\xC3\xAB ~ 100% #1,=\n";
    // One answered request and one that failed in transport: the second has status 0, the failed
    // flag and an error text in place of a body.
    a.http = {Http::Outcome{1, "http://127.0.0.1:8080/api?a=1,b=2", 200, false, "[{\"n\":\"x y\"}]\n", ""},
              Http::Outcome{2, "http://127.0.0.1:9/x", 0, true, "", "Couldn't connect to server"}};
    Replay::Frame b = a;  // the same levels: written as nothing
    b.seconds = 0.0333;
    b.clockUtc = a.clockUtc + 333'000;
    // The copy brought over the first frame's events, scroll, text and answers as well. Those
    // belong to a single frame, so they are replaced or cleared here, while the levels carry on.
    b.input.events = {InputEvent{Kind::TouchEnd, KeyCode::None, 0, {13.f, 690.f}}};
    // One axis changes and "Horizontal" stays, yet the frame read back must hold both.
    b.input.levels.axes["Axis3"] = 0.75f;
    b.input.scroll = 0;
    b.input.text.clear();
    b.focused = false;
    b.quit = true;
    b.http.clear();
    return {a, b};
}

// Puts a file together in its fixed order: header, frame lines, end line with the frame count. The
// first frame has no predecessor and gets nullptr; the second is given the first, so that it can
// leave out what did not change.
std::string SampleFile() {
    const Replay::Header h = SampleHeader();
    const auto frames = SampleFrames(h.clockUtc);
    return Replay::HeaderText(h) + Replay::FrameLine(frames[0], nullptr, h.clockUtc) +
           Replay::FrameLine(frames[1], &frames[0], h.clockUtc) + Replay::EndLine(2);
}

void ExpectSameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    // A different count ends this helper before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].key, b[i].key);
        EXPECT_EQ(a[i].fingerId, b[i].fingerId);
        EXPECT_EQ(a[i].position, b[i].position);
    }
}

// Floating-point values are compared exactly, not within a tolerance, so the text must keep enough
// digits to give back the same number: 1.0 / 60.0 has no finite decimal form.
void ExpectSameFrame(const Replay::Frame& read, const Replay::Frame& written) {
    EXPECT_EQ(read.seconds, written.seconds);
    EXPECT_EQ(read.clockUtc, written.clockUtc);
    EXPECT_EQ(read.screenWidth, written.screenWidth);
    EXPECT_EQ(read.screenHeight, written.screenHeight);
    EXPECT_EQ(read.focused, written.focused);
    EXPECT_EQ(read.quit, written.quit);
    ExpectSameEvents(read.input.events, written.input.events);
    const auto &r = read.input.levels, &w = written.input.levels;
    EXPECT_EQ(r.mouse, w.mouse);
    EXPECT_EQ(r.axes, w.axes);
    EXPECT_EQ(r.joysticks, w.joysticks);
    EXPECT_EQ(r.acceleration, w.acceleration);
    EXPECT_EQ(r.headFed, w.headFed);
    EXPECT_EQ(r.head.x, w.head.x);
    EXPECT_EQ(r.head.w, w.head.w);
    EXPECT_EQ(r.touchSupported, w.touchSupported);
    EXPECT_EQ(read.input.scroll, written.input.scroll);
    EXPECT_EQ(read.input.text, written.input.text);
    EXPECT_TRUE(read.http == written.http);
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const std::string file = SampleFile();
    std::string error;
    // Two kinds of failure are kept apart: no result, with the reason in error, means the file
    // cannot be played; a result with a problem text means it can be played up to some point.
    const auto read = Replay::Read(file, "sample", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->problem, "");
    const Replay::Header h = SampleHeader();
    EXPECT_EQ(read->header.seed, h.seed);
    EXPECT_EQ(read->header.clockUtc, h.clockUtc);
    EXPECT_EQ(read->header.clockOffsetSeconds, h.clockOffsetSeconds);
    EXPECT_EQ(read->header.options, h.options);
    EXPECT_EQ(read->header.settings, h.settings);
    EXPECT_EQ(read->header.prefs, h.prefs);
    EXPECT_EQ(read->header.Option("view"), "vr");
    const auto frames = SampleFrames(h.clockUtc);
    ASSERT_EQ(read->frames.size(), 2u);
    ExpectSameFrame(read->frames[0], frames[0]);
    ExpectSameFrame(read->frames[1], frames[1]);
    // The inner find stops at the line break before the first frame and the outer one at the break
    // before the second; the final + 1 steps over that break. The text checked runs from the
    // second frame to the end of the file.
    const std::string second = file.substr(file.find("\nf ", file.find("\nf ") + 1) + 1);
    EXPECT_THAT(second, ::testing::Not(HasSubstr(" m="))) << "an unchanged level is not written again";
}

TEST(ReplayFileTest, EveryChangedByteIsFound) {
    const std::string file = SampleFile();
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::string damaged = file;
        // Flipping one bit changes the byte and keeps the length. It often leaves a well-formed
        // file, as "0" (0x30) becomes "4" (0x34), so parsing alone would not notice.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x04);
        std::string error;
        const auto read = Replay::Read(damaged, "sample", &error);
        // Either outcome counts as found: the whole file refused, or a result that names a
        // problem.
        EXPECT_TRUE(!read || !read->problem.empty()) << "byte " << i << " of " << file.size();
    }
}

TEST(ReplayFileTest, TheHeaderDecidesWhetherAFileIsPlayedAtAll) {
    const std::string file = SampleFile();
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // Each text is cut or patched from the sample at the line break before its first frame. The
    // newer version swaps the first line alone and leaves the rest as it was, so the version has
    // to be what is reported.
    const Case cases[] = {
        {"a newer version", "zentara-replay 2" + file.substr(file.find('\n')), "sample: a replay of version 2; this game reads version 1 and older"},
        {"another file", "PK\x03\x04 whatever\n", "sample: not a zentara replay"},
        {"cut in the header", file.substr(0, file.find("\nf ") - 20), "sample: "},
        {"cut before the first frame", file.substr(0, file.find("\nf ") + 1), "sample: cut before its first frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Replay::Read(c.text, "sample", &error));
        EXPECT_THAT(error, ::testing::StartsWith(c.error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    std::string error;
    // Without its end line the file is still played: both frames are whole, and the problem says
    // where the recording breaks off.
    const auto cut = Replay::Read(file.substr(0, file.rfind("end ")), "sample", &error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(cut->frames.size(), 2u);
    EXPECT_EQ(cut->problem, "sample: cut after frame 2; the replay stops there");
}

class ReplayPlaybackTest : public zentara::test::EngineTest {};

TEST_F(ReplayPlaybackTest, AFramePlaysBackItsTimeClockInputAndAnswers) {
    std::string error;
    auto read = Replay::Read(SampleFile(), "sample", &error);
    ASSERT_TRUE(read) << error;
    // Copied first, because the recording itself is moved into the player on the next line.
    const auto frames = read->frames;
    Replay::Player player(std::move(*read));
    player.Start();
    EXPECT_EQ(Clock::UtcNowTicks(), player.header().clockUtc) << "the clock starts where the recording did";
    // Both requests are made before the frame runs, with the addresses the recording holds, so
    // that its answers find them waiting.
    HttpRequest first = Http::Get("http://127.0.0.1:8080/api?a=1,b=2");
    HttpRequest second = Http::Get("http://127.0.0.1:9/x");
    Frames(1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_EQ(Clock::UtcNowTicks(), frames[0].clockUtc);
    // Local time is UTC plus the recorded offset, here 19800 seconds earlier.
    EXPECT_EQ(Clock::NowTicks(), frames[0].clockUtc - 19800 * Clock::TicksPerSecond);
    // The key was also released in this frame, and the press must still be seen.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The touch began and moved but has not ended, which makes one touch, not two.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition().x, 0.1f);
    EXPECT_EQ(Input::inputString(), "Zo\xC3\xAB ~ 100% #1,=\n");
    ASSERT_TRUE(first.isDone() && second.isDone());
    EXPECT_EQ(first.text(), "[{\"n\":\"x y\"}]\n");
    EXPECT_TRUE(second.transportFailed());
    EXPECT_EQ(second.error(), "Couldn't connect to server");
    EXPECT_FALSE(Application::quitRequested());
    Frames(1);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::quitRequested()) << "the player quit in the last frame";
    // The end of a whole recording: no frame is left and no problem is reported, unlike a replay
    // that had to stop.
    EXPECT_FALSE(player.HasFrame());
    EXPECT_EQ(player.Problem(), "");
    player.Stop();
}

TEST_F(ReplayPlaybackTest, ARecordedAnswerNoRequestAsksForStopsTheReplayAtItsFrame) {
    std::string error;
    auto read = Replay::Read(SampleFile(), "sample", &error);
    ASSERT_TRUE(read) << error;
    Replay::Player player(std::move(*read));
    player.Start();
    // An address the recording does not hold, so the answers recorded for the first frame have no
    // request to go to.
    HttpRequest other = Http::Get("http://127.0.0.1:8080/somewhere-else");
    Frames(1);
    // The second recorded frame is still unplayed, but a replay that has gone another way offers
    // no more frames. The problem text counts frames from 1.
    EXPECT_FALSE(player.HasFrame());
    EXPECT_THAT(player.Problem(), HasSubstr("another way than the recording at frame 1"));
    player.Stop();
}

}  // namespace
