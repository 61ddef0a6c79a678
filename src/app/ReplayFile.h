// A recorded game: everything that makes a run happen, so that it can be played again frame for
// frame. The file is text, one record a line:
//
//   zentara-replay 1                          the header line: the format's version
//   seed 1234 #1a2b3c4d                       the seed of the game's random draws
//   clock 639000000000000000 3600 #…          the wall clock at the start (UTC ticks) and the
//                                             local zone's offset in seconds
//   option scene 0 #…                         a start choice of the game (scene, level, mode,
//                                             view) or of the platform (playerCloses, dialog,
//                                             gyroscope, accelerometer)
//   setting net.timeoutSeconds 10 #…          a setting in effect, as TOML value text (never
//                                             the build's own [codec] table)
//   pref system s TEXT #…                     an entry of the preferences store at the start:
//                                             key, type (s text, i whole number, f real), value
//   f SECONDS CLOCK TOKEN… #…                 one frame: its frame time, the wall clock's step
//                                             since the frame before (ticks), then what changed
//   end FRAMES #…                             the last line: how many frames were written
//
// Every line after the first ends with " #" and the FNV-1a hash (32 bits, 8 hex digits) of
// what comes before it, so a damaged line is found. Texts are escaped: "~" is the empty text;
// bytes outside "!".."~" and the characters % ~ , = # are %XX. Numbers are decimal; reals are
// the shortest text that reads back to the same value. A frame's tokens, in any order except
// that input events keep the order they were fed in:
//   kd=K ku=K               key K (KeyCode number) pressed, released
//   tb=ID,X,Y tm=… te=… tc=… a touch begins, moves, ends, is cancelled (pixels)
//   m=X,Y                   the mouse position          ax=NAME,V    a joystick axis
//   js=NAME,NAME…           the joystick slots (~ for an empty slot; "js=" with none)
//   ac=X,Y,Z                the accelerometer           hd=X,Y,Z,W   the head orientation
//   ts=0|1                  a touch screen is there     sc=V         wheel steps
//   tx=TEXT                 typed text                  sz=W,H       the screen size in pixels
//   fo=0|1                  the window has the focus    q            the player quit
//   h=SERIAL,STATUS,FAILED,URL,BODY,ERROR   an HTTP request that finished in this frame
// Levels (m, ax, js, ac, hd, ts, sz, fo) are written when they change; the first frame has all.
//
// A reader refuses a newer version with one line. A line that does not read stops the replay
// at that frame (earlier frames still play); a file without its end line is cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/FedInput.h"
#include "platform/net/Http.h"

namespace zentara::Replay {

// The engine's pieces a recording is made of.
namespace InputFeed = platform::InputFeed;
namespace Http = platform::Http;

inline constexpr int kVersion = 1;

struct PrefEntry {
    std::string key;
    char type = 's';  // 's' text, 'i' whole number, 'f' real
    std::string value;
    bool operator==(const PrefEntry&) const = default;
};

struct Header {
    std::uint64_t seed = 0;
    std::int64_t clockUtc = 0;
    std::int64_t clockOffsetSeconds = 0;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<PrefEntry> prefs;
    /// The value of option `name`, or nothing.
    std::optional<std::string> Option(std::string_view name) const;
};

struct Frame {
    double seconds = 0;
    std::int64_t clockUtc = 0;
    int screenWidth = 0, screenHeight = 0;
    bool focused = true;
    bool quit = false;
    InputFeed::FedInput input;
    std::vector<Http::Outcome> http;
};

/// The header lines (the version line first).
std::string HeaderText(const Header& header);
/// One frame's line; levels are written where they differ from `previous` (null: the first frame,
/// which writes them all). `startClock` is the header's clock, for the first frame's step.
std::string FrameLine(const Frame& frame, const Frame* previous, std::int64_t startClock);
std::string EndLine(long frames);

struct Recording {
    Header header;
    std::vector<Frame> frames;
    /// Why the frames stop before the end line: a frame that does not read, or the file cut
    /// (one line naming the frame). Empty when the file is whole.
    std::string problem;
};

/// Reads a whole file's text. Nothing, with one line in *error, when the header cannot be used
/// (not a replay, a newer version, a damaged header line); otherwise the frames up to the first
/// one that does not read, and the problem with it.
std::optional<Recording> Read(std::string_view text, const std::string& name, std::string* error);

}  // namespace zentara::Replay
